// How a long print run reports how far it has come and learns that the teacher wants
// it stopped. The desktop program shows a progress dialog behind this; karuten-cli and
// the tests run without one.
#pragma once

namespace printing {

class PrintProgress
{
public:
    virtual ~PrintProgress() = default;
    // Called before each page with the share done so far, 0..100. Returns false once
    // the run shall stop; the pages already finished stay in the document.
    virtual bool advance(int percent) = 0;
};

// Never stops a run.
class NoProgress : public PrintProgress
{
public:
    bool advance(int) override { return true; }
};

} // namespace printing
