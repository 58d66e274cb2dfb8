#pragma once
// The options that only print and end ("--version" and "--help"), and the plan to open
// at start ("--plan FILE").

#include <QString>
#include <QStringList>

#include <optional>

namespace sorvana {

// When the arguments ask for the version or the usage, prints it to standard output and
// gives the exit code; otherwise nothing, and the program starts.
std::optional<int> answerInfoOptions(int argc, char** argv);

inline const QString kPlanOption = QStringLiteral("--plan");

// The plan "--plan FILE" (or "--plan=FILE") names, as an absolute path (a relative one
// from the working folder); empty without one. The last one counts.
QString planFileOption(const QStringList& arguments);

}  // namespace sorvana
