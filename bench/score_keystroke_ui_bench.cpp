// What a teacher feels while typing scores: the time from a digit key to the end of the
// paint that shows it, in the real score entry form on the largest grade (1000 slots),
// beside the floor of a plain QTableWidget with the same texts: once taking each key
// as a cell's whole text, once with the two-digit rule of the form (the first digit
// waits, the second completes the cell and moves on). Keystrokes to the three take
// turns, so a busy machine slows all three alike.
//
// Figures: median and 99th percentile of 1000 keystrokes each, and the ratios of the
// form to the two-digit table.
#include "UiBenchSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using bench::Latencies;
using bench::PaintWatch;
using Clock = std::chrono::steady_clock;
constexpr int Keystrokes = 1000;

// A table that takes a digit as the whole text of the current cell and moves on.
class PlainTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->text().isEmpty() || !event->text()[0].isDigit())
            return QTableWidget::keyPressEvent(event);
        item(currentRow(), currentColumn())->setText(event->text());
        moveOn();
    }
    void moveOn()
    {
        const bool lastColumn = currentColumn() == scorecells::LastSubjectColumn;
        setCurrentCell(lastColumn ? currentRow() + 1 : currentRow(),
                       lastColumn ? scorecells::FirstSubjectColumn : currentColumn() + 1);
    }
};

// The form's rule in a plain table: the first digit waits, the second completes the cell.
class TwoDigitTable : public PlainTable
{
public:
    using PlainTable::PlainTable;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->text().isEmpty() || !event->text()[0].isDigit())
            return QTableWidget::keyPressEvent(event);
        QTableWidgetItem *cell = item(currentRow(), currentColumn());
        if (!m_pending) {
            cell->setText(event->text());
            m_pending = true;
            return;
        }
        cell->setText(cell->text() + event->text());
        m_pending = false;
        moveOn();
    }

private:
    bool m_pending = false;
};

// One digit key to `target`, timed until `viewport` has painted it. A key that changes
// nothing on screen (a table given the digit its cell already holds) does not count.
void keystroke(QWidget *target, PaintWatch &watch, char digit, Latencies &times)
{
    watch.painted = false;
    const auto start = Clock::now();
    QTest::keyClick(target, digit);
    if (bench::waitForPaint(watch))
        times.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // Work the key left behind (a status line's repaint) is not the next widget's time.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void showAndWatch(QWidget *widget, QWidget *viewport, PaintWatch &watch)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        qFatal("window not exposed");
    viewport->installEventFilter(&watch);
    widget->activateWindow();
}

void BM_KeystrokeToPaint(benchmark::State &state)
{
    bench::NamedGrade grade;
    ScoreEntryWindow form(grade.session, grade.prompter);
    ScoreGridView *view = form.grid();
    PaintWatch formWatch, plainWatch, twoDigitWatch;
    showAndWatch(&form, view->viewport(), formWatch);
    form.entry().grid().setCurrent(scorecells::FirstSubjectColumn, 1);
    view->setFocus();
    auto plain = bench::tableLike<PlainTable>(form);
    auto twoDigit = bench::tableLike<TwoDigitTable>(form);
    showAndWatch(plain.get(), plain->viewport(), plainWatch);
    showAndWatch(twoDigit.get(), twoDigit->viewport(), twoDigitWatch);
    QCoreApplication::processEvents();

    Latencies formMs, plainMs, twoDigitMs;
    for (auto _ : state) {
        for (int i = 0; i < Keystrokes; ++i) {
            const char digit = static_cast<char>('0' + (i * 7 + 3) % 10);
            keystroke(view, formWatch, digit, formMs);
            keystroke(plain.get(), plainWatch, digit, plainMs);
            keystroke(twoDigit.get(), twoDigitWatch, digit, twoDigitMs);
        }
    }
    const double formMedian = formMs.quantile(0.5), formP99 = formMs.quantile(0.99);
    const double floorMedian = twoDigitMs.quantile(0.5), floorP99 = twoDigitMs.quantile(0.99);
    state.counters["form_median_ms"] = formMedian;
    state.counters["form_p99_ms"] = formP99;
    state.counters["table_median_ms"] = plainMs.quantile(0.5);
    state.counters["two_digit_median_ms"] = floorMedian;
    state.counters["two_digit_p99_ms"] = floorP99;
    state.counters["ratio_median"] = formMedian / floorMedian;
    state.counters["ratio_p99"] = formP99 / floorP99;
    state.counters["form_keys_shown"] = static_cast<double>(formMs.ms.size());
    if (formMs.ms.size() != Keystrokes)
        state.SkipWithError("a key to the form was not painted");
}
BENCHMARK(BM_KeystrokeToPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
