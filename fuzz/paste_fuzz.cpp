// Clipboard text of any shape pasted into a score grid stays inside the grid.
#include "FuzzSupport.h"

#include "scores/GridHelpers.h"
#include "scores/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    GridModel grid;
    grid.setSize(12, 40);
    grid.setFixed(3, 1);
    grid.setCurrent(3 + static_cast<int>(size % 9), 1 + static_cast<int>(size % 39));
    pasteText(grid, QString::fromUtf8(fuzz::bytesOf(data, size)));
    (void)selectionText(grid);
    return 0;
}
