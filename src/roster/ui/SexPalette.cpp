/*
 * Builds the small 性別 tool window: four coloured buttons in a two-by-two grid, each of which emits
 * actionChosen with its own roster::PaletteAction when clicked. The window is shown without
 * activating and its buttons never take focus, so the window that had the keyboard keeps it while
 * the palette is used.
 */
#include "roster/ui/SexPalette.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// Makes one palette button: the object name lets code find it, the font is fixed at 15 pixels, and
// the colour goes on the ButtonText role so only the caption is tinted.
QPushButton *paletteButton(const QString &name, const QString &text, const QColor &color,
                           QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPixelSize(15);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    // Clicks must not take the focus away from the roster table.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SexPalette::SexPalette(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SexPalette"));
    setWindowTitle(QStringLiteral("性別"));
    // Showing the palette does not activate it, so the roster editor stays the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    boyButton = paletteButton(u"boyButton"_qs, u"男　子"_qs, Qt::blue, this);
    girlButton = paletteButton(u"girlButton"_qs, u"女　子"_qs, Qt::magenta, this);
    transferButton = paletteButton(u"transferButton"_qs, u"転　出"_qs, Qt::darkGreen, this);
    clearButton = paletteButton(u"clearButton"_qs, u"消　去"_qs, Qt::black, this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    grid->addWidget(boyButton, 0, 0);
    grid->addWidget(girlButton, 0, 1);
    grid->addWidget(transferButton, 1, 0);
    grid->addWidget(clearButton, 1, 1);
    // The window cannot be resized; it is at least 115 by 65 pixels, or larger if the layout's
    // size hint asks for more.
    setFixedSize(std::max(115, sizeHint().width()), std::max(65, sizeHint().height()));

    using roster::PaletteAction;
    // Pairs each button with its action; the lambda copies the action, so each connection emits
    // its own button's value.
    const std::pair<QPushButton *, PaletteAction> actions[] = {
        {boyButton, PaletteAction::MarkBoy},
        {girlButton, PaletteAction::MarkGirl},
        {transferButton, PaletteAction::TransferOut},
        {clearButton, PaletteAction::Clear}};
    for (const auto &[button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, a = action] { emit actionChosen(a); });
}
