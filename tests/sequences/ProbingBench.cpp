/*
 * Compares the window "Antasten" with the model in the bench's `truth` and fails the running
 * rapidcheck property at the first difference. `checkProbing` goes from visibility through
 * function, result, points, note and diameter entry to the button. Where the model cannot settle a
 * value alone, the window decides within limits: `adoptFifteenDigits` takes over a written number
 * close enough to the exact one, and `sideTaken` reads from the newest point line which of several
 * possible sides applies. A check can therefore change the model, as it does for a doubtful
 * diameter entry.
 */
#include "ProbingBench.h"

#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <rapidcheck.h>

#include <cmath>

namespace sorvana::sequences {

using model::Probe;
using model::Q;
using model::Texts;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// A missing control fails the property here, so callers use the pointer without a null test.
template <class T>
T* control(QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr)
        RC_FAIL(std::string("Antasten has no control ") + name);
    return c;
}

void expectText(const Texts& want, const QString& seen, const std::string& what)
{
    if (!want.matches(seen))
        RC_FAIL("Antasten's " + what + " reads \"" + str(seen) + "\", the model says " + str(want.said()));
}

// Indexed by the numeric value of `Probe`, so the order must follow that enum.
constexpr const char* kFunctionNames[] = {"KanteX", "KanteY", "MittellinieX", "MittellinieY", "Kreismitte", "Schraeglage"};

// One unit of the fifteenth significant digit of `v` (a billionth of a mm at least).
Q fifteenthDigit(const Q& v)
{
    Q unit = Q::ratio(1, 1000000000);
    const Q magnitude = v.abs();
    Q top(1);
    for (int e = 0; e < 30 && top <= magnitude; ++e)
        top = top * Q(10);
    // top is the first power of ten above |v|: the fifteenth digit is top / 10^15.
    const Q digit = top / Q(1000000000000000LL);
    // For 250 top is 1000 and the digit 10^-12, so the billionth applies; from 1000000 on top is
    // 10^7 and the digit, 10^-8, is the larger.
    return digit > unit ? digit : unit;
}

}  // namespace

Q adoptFifteenDigits(const QString& written, const Q& exact, const std::string& what)
{
    // Below 0,00001 the program writes a power of ten: far below every shown digit, the
    // model keeps its own exact value.
    if (written.contains(QLatin1Char('E'))) {
        bool ok = false;
        const double tiny = QLocale().toDouble(written, &ok);
        if (!ok || std::fabs(tiny - exact.toDouble()) > 1e-9)
            RC_FAIL(what + " reads \"" + str(written) + "\", the model says " + str(model::generalText(exact)));
        return exact;
    }
    Q seen;
    try {
        // `seen` is declared outside the try so that it outlives it; RC_FAIL in the handler leaves
        // the function, so an unread value never reaches the comparison.
        seen = Q::decimal(written.toStdString());
    } catch (const std::exception&) {
        RC_FAIL(what + " reads \"" + str(written) + "\", no number; the model says " + str(model::generalText(exact)));
    }
    if ((seen - exact).abs() > fifteenthDigit(exact))
        RC_FAIL(what + " reads \"" + str(written) + "\", the model says " + str(model::generalText(exact)));
    return seen;
}

// `sides` must not be empty. With several candidates the last line of the list has to belong to
// the point in question, so call this before another point is added.
int sideTaken(Bench& b, const std::vector<int>& sides)
{
    if (sides.size() == 1)
        return sides.front();
    const QListWidget* list = control<QListWidget>(probingWindow(b), "Punkte");
    const QString line = list->count() > 0 ? list->item(list->count() - 1)->text() : QString();
    // On a reversed axis the sign flips before the comparison: side 1 becomes -1 and is looked for
    // as "von +". Side 0 stays 0.
    const bool reversed = b.truth.reversed[model::onY(b.truth.probe.function) ? model::Y : model::X];
    for (int side : sides) {
        const int shown = reversed ? -side : side;
        const bool fits = shown == 0 ? line.endsWith(QStringLiteral("Anfahrrichtung unbekannt"))
                                     : line.contains(shown > 0 ? QStringLiteral("von \u2212") : QStringLiteral("von +"));
        if (fits)
            return side;
    }
    // No candidate fits the line, or the list is empty: the first one is returned without a
    // failure.
    return sides.front();
}

void checkProbing(Bench& b)
{
    model::Model& m = b.truth;
    model::ProbingState& p = m.probe;
    TAntasten& w = probingWindow(b);
    if (w.isVisible() != p.open)
        RC_FAIL(std::string("Antasten is ") + (w.isVisible() ? "shown" : "hidden") + ", the model says " + (p.open ? "shown" : "hidden"));
    if (!p.open)
        return;
    if (!control<QRadioButton>(w, kFunctionNames[static_cast<int>(p.function)])->isChecked())
        RC_FAIL(std::string("Antasten's function ") + kFunctionNames[static_cast<int>(p.function)] + " is not chosen");
    expectText(model::resultLine(m), control<QLabel>(w, "Ergebnis")->text(), "result");
    const QListWidget* list = control<QListWidget>(w, "Punkte");
    // Equal counts are established first, so `item(i)` below exists for each point of the model.
    if (static_cast<std::size_t>(list->count()) != p.points.size())
        RC_FAIL("Antasten lists " + std::to_string(list->count()) + " points, the model holds " + std::to_string(p.points.size()));
    for (std::size_t i = 0; i < p.points.size(); ++i)
        expectText(model::pointLine(m, i), list->item(static_cast<int>(i))->text(), "point " + std::to_string(i + 1));
    expectText(p.note, control<QLabel>(w, "Hinweis")->text(), "note");
    const QString entry = control<QLineEdit>(w, "Durchmesser")->text();
    // A doubtful entry is settled once: number and text come from the window, and later checks
    // compare the text strictly while the flag stays false.
    if (p.entryDoubtful) {
        p.entry = adoptFifteenDigits(entry, p.entry, "Antasten's diameter entry");
        p.entryText = entry;
        p.entryDoubtful = false;
    } else {
        expectText(p.entryText, entry, "diameter entry");
    }
    // Inside or outside is compared only for the centre lines and the circle.
    const bool contact = p.function == Probe::CentreLineX || p.function == Probe::CentreLineY || p.function == Probe::Circle;
    if (contact && control<QRadioButton>(w, p.outside ? "Aussen" : "Innen")->isChecked() == false)
        RC_FAIL(std::string("Antasten shows ") + (p.outside ? "innen" : "außen") + ", the model says " + (p.outside ? "außen" : "innen"));
    // While the model is in doubt about the result, the button's state is not compared.
    if (!model::probeDoubtful(m)) {
        const bool ready = model::probeResult(m).has_value();
        const char* button = p.function == Probe::Skew ? "WinkelFuerLochbild" : "Uebernehmen";
        if (control<QPushButton>(w, button)->isEnabled() != ready)
            RC_FAIL(std::string("Antasten's ") + button + (ready ? " cannot be pressed" : " can be pressed") + " while the model says "
                    + (ready ? "there is a result" : "there is none"));
    }
}

}  // namespace sorvana::sequences
