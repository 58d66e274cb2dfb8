#pragma once
// A plan's run that survives a pulled plug: at every move of "Abarbeiten" the place the run
// stands at (part, step, hole, of how many parts) is kept in a small file of the program
// folder, with the plan's file and its fingerprint, and replaced as a whole, so that a kill
// leaves the last place or the one before it, never half of one. A run that ends ("Ende",
// "Bearbeiten", past its last part, another plan) takes the file away. At the next start
// the kept run is offered once, when the plan in the window is that file unchanged.
//
// The file, UTF-8 with CR LF, every line as written here and nothing else:
//     Sorvana Arbeitsplanlauf 1
//     Plan=/home/fr/Pläne/Serie.plan
//     Fingerabdruck=<64 hexadecimal digits>
//     Teile=3
//     Teil=2
//     Schritt=2
//     Loch=1

#include "plans/PlanDocument.h"
#include "plans/PlanRun.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvana {

inline const QString kRunStateFileName = QStringLiteral("Arbeitsplan_Lauf.txt");

// Where a run of the plan in a file stands.
struct RunState {
    QString planPath;        // absolute
    QByteArray fingerprint;  // PlanDocument::fingerprint() of that file
    int parts = 0;
    RunPlace place;
    bool operator==(const RunState&) const = default;
};

// The state of `run`, of the plan in `document`; none when it could not go on after a
// restart: the run is not under way, or the plan is not its file (new, or changed since).
std::optional<RunState> runState(const PlanRun& run, const PlanDocument& document);

QByteArray runStateBytes(const RunState& state);
// The state in `bytes`, read strictly: none unless every line is one the program writes,
// in its order, each ended, with its numbers in range.
std::optional<RunState> parseRunState(const QByteArray& bytes);

// What the program folder holds of a run.
struct KeptRun {
    bool found = false;             // the file is there
    std::optional<RunState> state;  // none for a file that is not a state (damaged)
};

class RunStateFile {
public:
    explicit RunStateFile(const QString& programFolder);
    QString path() const { return path_; }

    KeptRun read() const;
    // Replaces the file with `state`; forget() removes it. A file that cannot be written or
    // removed gives the text for the operator, once until it works again.
    std::optional<QString> keep(const RunState& state);
    std::optional<QString> forget();

private:
    std::optional<QString> outcome(bool done);

    QString path_;
    bool failing_ = false;
};

// What the start makes of the kept run for the plan in `document`.
struct ResumeOffer {
    std::optional<PlanRun> run;  // started at the place it stood: asked with `question`
    QString question;
    // Why a kept run of this plan does not go on (empty: nothing to say, also for the run
    // of another plan).
    QString notice;
};
ResumeOffer resumeOffer(const KeptRun& kept, const PlanDocument& document, const TargetDisplay& display);

}  // namespace sorvana
