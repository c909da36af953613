#include "platform/ui/StatusLine.h"

#include <QHelpEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace {

// A label of a fixed size that draws its text cut short with "…" when it does not fit.
// A label of fixed size does not ask its parent for a new layout when its text changes.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // A new text repaints inside the frame only.
        if (!contentsRect().contains(event->rect()))
            drawFrame(&painter);
        const QRect room = textRoom();
        // The text is shaped once, to learn whether it fits and to draw it: the line
        // repaints after every key.
        QTextLayout layout(text(), font(), this);
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(room.width());
        layout.endLayout();
        const QPalette::ColorGroup group =
            isEnabled() ? palette().currentColorGroup() : QPalette::Disabled;
        if (!line.isValid() || line.naturalTextWidth() <= room.width()) {
            painter.setPen(palette().color(group, foregroundRole()));
            const qreal height = line.isValid() ? line.height() : 0;
            layout.draw(&painter, QPointF(room.left(), room.top() + (room.height() - height) / 2));
            return;
        }
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&painter, room, int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                              isEnabled(), shown, foregroundRole());
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !toolTip().isEmpty())
            return QLabel::event(event);
        // Only a text cut short has a tooltip: the whole of it.
        const auto *help = static_cast<QHelpEvent *>(event);
        if (fontMetrics().horizontalAdvance(text()) > textRoom().width())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // Where QLabel puts a left-aligned plain text: inside the frame and margins, after
    // the indent a framed label keeps.
    QRect textRoom() const
    {
        QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        int shift = indent();
        if (shift < 0 && frameWidth() > 0)
            shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
        if (shift > 0)
            room.setLeft(room.left() + shift);
        return room;
    }
};

} // namespace

StatusLine::StatusLine(QWidget *parent) : QWidget(parent), m_label(new ElidingLabel(this))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_label->setFixedSize(0, 0);
}

void StatusLine::setText(const QString &text)
{
    if (text != m_label->text())
        m_label->setText(text);
}

QString StatusLine::text() const
{
    return m_label->text();
}

QSize StatusLine::sizeHint() const
{
    // One line of text in the label's frame and margins, whatever the text.
    const QMargins margins = m_label->contentsMargins();
    return {0, m_label->fontMetrics().height() + margins.top() + margins.bottom() +
                   2 * m_label->margin()};
}

QSize StatusLine::minimumSizeHint() const
{
    return sizeHint();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    m_label->setFixedSize(event->size());
}

void StatusLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}
