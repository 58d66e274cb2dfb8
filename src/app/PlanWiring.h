#pragma once
// The window "Arbeitsplan" in the program: the wiring answers the window's PlanHost from
// the main window, the readout core, the table windows and the program's hole log, puts
// the window's guide under the one arbiter, follows the axis names, the unit of the digits
// and the tool and zero point in force, remembers the last plan in the settings file, and
// once the start sequence is done opens the plan of the command line ("--plan FILE") or
// offers the last one, and then offers a run of it that was cut off to go on where it stood.

#include "plans/PlanHost.h"
#include "readout/ReadoutObserver.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QTimer;

namespace sorvana {

class BoltCircleHost;
class Dialogs;
class GuideArbiter;
class TAnzeige_1;
class TArbeitsplan;
class TNullpunktdaten;
class TTooldaten;
class ToolTable;
class ZeroPointTable;
struct ReadoutCore;

// The settings file's place of the plan opened or saved last.
inline const QString kPlanSection = QStringLiteral("Arbeitsplan");
inline const QString kLastPlanKey = QStringLiteral("Letzter Plan");

class PlanWiring : public QObject, public ReadoutObserver, private PlanHost {
public:
    struct Parts {
        ReadoutCore& core;
        TAnzeige_1& main;
        // What every guide window is answered: the hole log and the data output, the
        // radius compensation, "Restweg", the decimals, the main window.
        BoltCircleHost& guideHost;
        Dialogs& dialogs;
        GuideArbiter& guides;
        // The tables the plan's files come into, opened through their windows.
        ToolTable& toolTable;
        TTooldaten& tools;
        ZeroPointTable& zeroPointTable;
        TNullpunktdaten& zeroPoints;
        QString programFolder;
    };
    explicit PlanWiring(const Parts& parts);
    ~PlanWiring() override;

    TArbeitsplan& window() { return *window_; }
    // The plan to open when the start sequence is done, instead of offering the last one
    // (empty: offer it).
    void openAtStart(const QString& path) { startPlan_ = path; }
    void setAxisNames(const std::array<QString, 3>& names);
    // "Restweg" changed in another guide window: the plan window shows it too.
    void showDistanceToGo(bool on);
    // After every readout cycle: the run's "Vorgaben" follow the tool and zero point in
    // force, whoever changed them.
    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

private:
    void startSequenceDone();
    void openPlanAtStart();

    // PlanHost
    TaughtPosition shownPosition() const override;
    std::optional<QString> readingsRefusal(std::span<const AxisId> axes) const override;
    LengthUnit lengthUnit() const override;
    int shownDecimals(AxisId axis) const override;
    std::optional<int> toolInForce() const override;
    void setToolInForce(int tool) override;
    std::optional<int> zeroPointInForce() const override;
    void setZeroPointInForce(int zeroPoint) override;
    TableInForce tableInForce(PlanTable table) const override;
    std::optional<QString> tableFileProblem(PlanTable table, const QString& path) const override;
    bool openTable(PlanTable table, const QString& path) override;
    bool switchRadiusCompensationOff() override;
    bool distanceToGo() const override;
    void setDistanceToGo(bool on) override;
    bool logHole(const HoleRecord& record) override;
    void showMainWindow() override;
    void showStatus(const QString& text) override;
    QString programFolder() const override { return parts_.programFolder; }
    void rememberPlan(const QString& path) override;

    Parts parts_;
    std::unique_ptr<TArbeitsplan> window_;
    QTimer* startWait_ = nullptr;
    QString startPlan_;
};

}  // namespace sorvana
