#pragma once
// Window "Antasten": finds an edge, the centre line between two edges, the centre of a
// bore or boss, or the skew of a part with an edge finder. The operator chooses the
// function, touches the part and takes the spindle's position with "Erfassen" (or Space
// or Enter), reads the result and only then takes it over: an axis, or X and Y, set to a
// typed value, or a zero point written; the skew goes to Lochbild as its angle.

#include "core/LengthUnit.h"
#include "probing/ProbingSession.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sorvana {

class Dialogs;
class ProbingHost;

class TAntasten : public QWidget {
    Q_OBJECT
public:
    TAntasten(Dialogs& dialogs, ProbingHost& host, QWidget* parent = nullptr);

    // Design client width on a 1024 x 768 screen; the height follows the function's rows.
    static constexpr int kDesignWidth = 440;

    void functionClick(ProbeFunction function);
    void ErfassenClick();
    void sideClick(ApproachSide side);
    void LetzterPunktLoeschenClick();
    void NeuClick();
    void AusWerkzeugClick();
    void UebernehmenClick();
    void WinkelFuerLochbildClick();
    void EndeClick();
    // After every readout cycle: the points and the result are shown relative to the datum
    // in force, so they are shown anew when a datum, zero point, compensation or count
    // direction has changed what they read, and in the unit the digits show.
    void followDatum();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QLineEdit* numberEntry(const char* name, const QString& text);
    // Space, Enter: "Erfassen"; Enter in an entry moves on.
    void captureKey();
    // The diameter entry checked and, when valid, in force and remembered; the message
    // (focus back in the entry) when `tell` and it is not.
    bool applyDiameter(bool tell);
    void loadDiameter();
    // Names, units and the diameter in the unit now in force.
    void followHost();
    void showSession();
    // What the result line and the list of points read now.
    QStringList sessionTexts(const LengthText& length) const;
    void fitHeight();
    LengthText lengths() const;
    // The value an axis should read, typed in `entry`; the message and the focus when bad.
    std::optional<double> readingValue(QLineEdit* entry);

    Dialogs& dialogs_;
    ProbingHost& host_;
    ProbingSession session_;
    AxisNames names_;
    LengthUnit unit_ = LengthUnit::Millimetre;
    QStringList shown_;   // sessionTexts as last shown
    QString remembered_;  // the diameter as last remembered through the host
    bool loaded_ = false;
    bool placed_ = false;

    std::array<QRadioButton*, 6> functions_{};  // by ProbeFunction
    QWidget* contactRow_ = nullptr;
    QRadioButton* Innen = nullptr;
    QRadioButton* Aussen = nullptr;
    QWidget* skewRow_ = nullptr;
    QRadioButton* EntlangX = nullptr;
    QRadioButton* EntlangY = nullptr;
    QLineEdit* Durchmesser = nullptr;
    QLabel* DurchmesserEinheit = nullptr;
    QLineEdit* WerkzeugNr = nullptr;
    QPushButton* AusWerkzeug = nullptr;
    QLabel* Ergebnis = nullptr;
    QPushButton* Erfassen = nullptr;
    QListWidget* Punkte = nullptr;
    QWidget* sideRow_ = nullptr;
    QLabel* Seite = nullptr;
    QPushButton* VonMinus = nullptr;
    QPushButton* VonPlus = nullptr;
    QPushButton* LetzterPunktLoeschen = nullptr;
    QPushButton* Neu = nullptr;
    QLabel* Hinweis = nullptr;
    QWidget* takeOverBox_ = nullptr;
    QLabel* Label_WertX = nullptr;
    QLineEdit* WertX = nullptr;
    QLabel* WertXEinheit = nullptr;
    QLabel* Label_WertY = nullptr;
    QLineEdit* WertY = nullptr;
    QLabel* WertYEinheit = nullptr;
    QRadioButton* AchseSetzen = nullptr;
    QRadioButton* InNullpunkt = nullptr;
    QLineEdit* NullpunktNr = nullptr;
    QPushButton* Uebernehmen = nullptr;
    QPushButton* WinkelFuerLochbild = nullptr;
    QPushButton* Ende = nullptr;
};

}  // namespace sorvana
