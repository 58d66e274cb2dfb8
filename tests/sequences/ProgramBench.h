#pragma once
// The real program under the random operator sequences: all its windows on the offscreen
// platform, a USB unit (the sensor library's role) whose scales the sequences move, a
// program folder with its settings file, error tables, journal and hole log, and a real
// broker that the data output publishes to. The bench drives the windows as the operator
// does (clicks, keys, menu items on controls found by their names) and reads back what the
// operator sees: the digits, their colour and letter, the B window, the guides' labels,
// the messages, the hole log's last line, and what the broker delivered.

#include "ReadoutModel.h"

#include "app/ProgramWindows.h"
#include "core/SensorLibrary.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "support/MqttBroker.h"

#include <QLabel>
#include <QTemporaryDir>

#include <deque>
#include <utility>
#include <memory>
#include <set>

namespace sorvana::sequences {

using model::Axis;
using model::Model;

// A USB unit as the library reports it (a model with reference marks). A reference run
// answers "approach" in the next reading and, if the mark is there, "found" in the one
// after. Unplugged, it reports no status and nothing new.
class Unit : public SensorLibrary {
public:
    void install(DeviceSample& s) override;
    void sensorwert(DeviceSample& s) override;
    void referenceRun(int axisNumber) override;
    void close() override {}

    std::array<long long, 4> counts{};
    std::array<double, 4> reference{};
    std::array<int, 4> runs{};
    std::array<bool, 4> markThere{};
    bool nextRunFindsItsMark = true;
    bool delivering = true;
    std::array<int, 4> errorCode{};  // a device error reported on a channel (0: none)
    // The machine's steady clock, ms: the bench moves it on by a cycle's time; the motion
    // of the machine (its feed) is measured against it.
    qint64 millis = 0;
};

// Message boxes as the operator answers them, recorded.
class Answers : public Dialogs {
public:
    void error(const QString& text) override { errors << text; }
    bool question(const QString&, const QString& text) override
    {
        questions << text;
        return takeOver && text.startsWith(QStringLiteral("Nullpunkt von "));
    }
    bool confirm(const QString& text) override
    {
        questions << text;
        return text == QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?") || confirmAnswer;
    }
    // The file chosen for the next dialog, if any; else a plan's file dialogs are answered
    // with the plan file in the program folder.
    std::optional<QString> saveFileName(const FileDialogSpec& spec) override { return chosen(spec); }
    std::optional<QString> openFileName(const FileDialogSpec& spec) override { return chosen(spec); }
    std::optional<QString> chosen(const FileDialogSpec& spec)
    {
        if (file)
            return std::exchange(file, std::nullopt);
        return spec.defaultSuffix == QStringLiteral("plan") && !planPath.isEmpty() ? std::optional<QString>(planPath) : std::nullopt;
    }
    std::optional<QString> file;  // the file the operator chooses in the next file dialog, if any
    QStringList errors;
    QStringList questions;
    bool takeOver = true;
    bool confirmAnswer = false;  // the answer to the other questions of a step
    QString planPath;
};

struct NoStacking : WindowStacking {
    void setTopmost(const QString&, bool) override {}
};

// One run of the program on the bench's folder.
struct Run {
    Run(const QString& folder, Unit& unit, bool takeOver);
    ~Run();
    ReadoutCore core;
    Answers dialogs;
    ScratchTextMeasure measure;
    NoStacking stacking;
    ProgramWindows windows;
    TAnzeige_1& w;
};

struct PositionMessage;

// A reading the data output may still send, and when its cycle ran (wall clock, ms).
struct ExpectedPosition {
    model::PositionFields fields;
    qint64 from = 0, to = 0;
};

class Bench {
public:
    explicit Bench(const model::Setup& folder = model::Setup());
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The model of what the operator must see, kept in step with the program.
    Model truth;
    Unit unit;
    std::unique_ptr<Run> run;
    QString folder() const { return folder_.path(); }

    // ---- driving ------------------------------------------------------------------------
    // One readout cycle of the program and of the model, and what the data output may
    // have sent from it.
    void cycle(int n = 1);
    // A step begins: the holes it logs are stamped with the wall clock from here on.
    void beginStep();
    // The operator brings a window to the front; the model hears of it.
    void activate(model::Window w);
    // A window of the program to the front, as the operator clicks it (the model's windows
    // go through activate).
    void show(QWidget* window);
    void click(QWidget* button);
    // No readout cycle but those the bench runs: a window that resumed the readout timer is
    // stopped again.
    void quiet();
    void type(QWidget* entry, const QString& text);
    void trigger(const char* action);
    void trigger(QAction* action);
    // The controls driven in this step (their keys, as controlKey gives them), and in every
    // step of this program so far.
    std::set<QString> drivenThisStep;
    static std::set<QString>& everDriven();
    template <class T = QWidget>
    T* find(QWidget* window, const char* name) const;
    // Whether the program recorded a datum change since `before` (a count of its steps).
    std::size_t stepsRecorded() const;
    // Commits a datum change to the model; a close call as the program decided it.
    void commit(const Model::Outcome& outcome, std::size_t stepsBefore);
    // A new run on the same folder, as the operator sets it up again.
    void restart(bool takeOver);

    // ---- seeing ------------------------------------------------------------------------
    // Everything the operator sees against the model; the first difference as a failure.
    void check();
    // Waits until the broker has delivered every hole and, unless told otherwise, the
    // newest position.
    void settleDataOutput(bool newestPosition = true);
    long long steps = 0;
    long long greenSteps = 0;  // steps at which an axis had to show green

private:
    void writeFolder();
    void startRun(bool takeOver);
    void recordExpected(qint64 from, qint64 to);
    void checkBroker();
    void checkHoleLog();
    void checkPlan();  // the window "Arbeitsplan" (PlanCommands.cpp)
    QTemporaryDir folder_;
    QString machine_;
    std::unique_ptr<test::MqttSubscriber> subscriber_;
    int messagesSeen_ = 0;
    std::deque<ExpectedPosition> expected_;  // positions the data output may still send
    std::unique_ptr<PositionMessage> lastPosition_;  // the newest "position" delivered
    std::size_t holesArrived_ = 0;                // of truth.holes, as "bohrung" messages
    std::size_t holesInLog_ = 0;
    qint64 holeLogSize_ = 0;  // bytes of the hole log checked so far
    qint64 stepStarted_ = 0;
    // When each of truth.holes was logged at the latest and at the earliest (wall clock, ms).
    std::vector<std::pair<qint64, qint64>> holeTimes_;
    std::array<const QLabel*, 3> feedNotes_{};  // the feed beside X's, Y's, Z's letter
    int errorsSeen_ = 0;
    int questionsSeen_ = 0;
};

// The window a control belongs to and its object name: "Tooldaten/T3L".
QString controlKey(const QObject* control);

// The broker every bench publishes to, started once.
test::MqttBroker& sharedBroker();

}  // namespace sorvana::sequences
