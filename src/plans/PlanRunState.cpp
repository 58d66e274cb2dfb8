/*
 * Carries the place of a running plan over a restart as a small text file. On the way out,
 * runState() takes a snapshot of the run, RunStateFile::keep() turns it into bytes with
 * runStateBytes() and replaces the file. On the way back, RunStateFile::read() hands the bytes to
 * parseRunState(), and resumeOffer() holds the result against the plan in the window. KeptRun
 * keeps three cases apart: no file, a file that is no state, and a state. Reader and writer must
 * agree on keys, their order and the line ends, so a change to one needs the same change in the
 * other.
 */
#include "plans/PlanRunState.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <array>
#include <utility>

namespace sorvana {

namespace {

const QByteArray kFormatLine = QByteArrayLiteral("Sorvana Arbeitsplanlauf 1");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// A state is a few lines; anything larger is none.
constexpr qint64 kMostStateBytes = 16 * 1024;
constexpr int kFingerprintDigits = 64;
const QString kDamagedNotice = QStringLiteral("Der Stand des letzten Laufs ist beschädigt: der Lauf wird nicht fortgesetzt.");

constexpr int kFiveDigits = 99999;

// A whole number of at most five plain digits (no sign, no blanks) from 1 to `most`.
std::optional<int> count(const QByteArray& text, int most)
{
    // Refusing a leading zero rules out both "0" and "007". The limit of five characters keeps
    // toInt() below far from overflow: 99999 is the largest value it can meet.
    if (text.isEmpty() || text.size() > 5 || text.startsWith('0'))
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const int value = text.toInt();
    if (value > most)
        return std::nullopt;
    return value;
}

bool isFingerprint(const QByteArray& text)
{
    if (text.size() != kFingerprintDigits)
        return false;
    // Capital A to F are refused: resumeOffer() compares fingerprints byte by byte, without regard
    // to what the digits mean.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Compares the files themselves, with symbolic links and ".." resolved. canonicalFilePath() is
// empty for a file that does not exist, so without the check for empty two different missing files
// would count as the same.
bool samePlanFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QString placeText(const PlanRun& run)
{
    QString text = run.partText() + QStringLiteral(", ") + run.stepText();
    // A step of one hole needs no counter: "Teil 2 von 3, Schritt 2 von 5" says where the run
    // stands.
    if (run.holeCount() > 1)
        text += QStringLiteral(", ") + run.holeText();
    return text;
}

}  // namespace

std::optional<RunState> runState(const PlanRun& run, const PlanDocument& document)
{
    const QByteArray fingerprint = document.fingerprint();
    if (!run.running() || fingerprint.isEmpty())
        return std::nullopt;
    // The path is made absolute because parseRunState() refuses a relative one.
    return RunState{QFileInfo(document.path()).absoluteFilePath(), fingerprint, run.partCount(), run.place()};
}

QByteArray runStateBytes(const RunState& s)
{
    const QList<QByteArray> lines{kFormatLine,
                                  "Plan=" + s.planPath.toUtf8(),
                                  "Fingerabdruck=" + s.fingerprint,
                                  "Teile=" + QByteArray::number(s.parts),
                                  "Teil=" + QByteArray::number(s.place.part),
                                  "Schritt=" + QByteArray::number(s.place.step),
                                  "Loch=" + QByteArray::number(s.place.hole)};
    // join() puts line ends between the lines only. The one added here ends the last line, which
    // parseRunState() takes as the sign that the file is whole.
    return lines.join(kLineEnd) + kLineEnd;
}

std::optional<RunState> parseRunState(const QByteArray& bytes)
{
    // CR LF after every line and nowhere else: a file cut off in its last line is no state.
    const qsizetype lineEnds = bytes.count(kLineEnd);
    // A CR LF pair holds one CR and one LF, so equal counts mean that neither stands alone.
    // "a\r\nb\n\r\n" has two pairs but three LF and is refused.
    if (bytes.size() > kMostStateBytes || !bytes.endsWith(kLineEnd) || bytes.count('\r') != lineEnds
        || bytes.count('\n') != lineEnds)
        return std::nullopt;
    // The last line end is cut off first, otherwise split() would give an empty eighth line and
    // the count of seven would fail.
    const QList<QByteArray> lines = bytes.chopped(kLineEnd.size()).replace(kLineEnd, "\n").split('\n');
    // The format line has no key: its entry matches any line, the whole line lands in values[0]
    // and is compared below. The positions here are the indexes used for `values` from there on.
    static const std::array<QByteArray, 7> keys{QByteArray(), "Plan=", "Fingerabdruck=", "Teile=", "Teil=", "Schritt=", "Loch="};
    if (lines.size() != static_cast<qsizetype>(keys.size()))
        return std::nullopt;
    std::array<QByteArray, 7> values;
    for (size_t i = 0; i < keys.size(); ++i) {
        const QByteArray& line = lines[static_cast<qsizetype>(i)];
        if (!line.startsWith(keys[i]))
            return std::nullopt;
        values[i] = line.mid(keys[i].size());
    }
    if (values[0] != kFormatLine || !isFingerprint(values[2]))
        return std::nullopt;
    const QString path = QString::fromUtf8(values[1]);
    // fromUtf8() replaces bytes that are not valid UTF-8, so converting back and comparing finds
    // them.
    if (path.isEmpty() || path.toUtf8() != values[1] || !QFileInfo(path).isAbsolute())
        return std::nullopt;
    for (QChar c : path)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    const std::optional<int> parts = count(values[3], kMostParts);
    const std::optional<int> part = count(values[4], kMostParts);
    // The plan says which steps and holes it has.
    const std::optional<int> step = count(values[5], kFiveDigits);
    const std::optional<int> hole = count(values[6], kFiveDigits);
    // Part 3 of 3 is in range, part 4 of 3 is not. Whether the plan has the step and the hole
    // comes out in resumeOffer(), when goTo() tries the place.
    if (!parts || !part || !step || !hole || *part > *parts)
        return std::nullopt;
    return RunState{path, values[2], *parts, RunPlace{*part, *step, *hole}};
}

RunStateFile::RunStateFile(const QString& programFolder) : path_(QDir(programFolder).filePath(kRunStateFileName)) {}

KeptRun RunStateFile::read() const
{
    QFile f(path_);
    if (!f.exists())
        return {};
    // A file that is there but cannot be opened counts as found without a state, so resumeOffer()
    // gives its notice for a damaged one.
    if (!f.open(QIODevice::ReadOnly))
        return {true, std::nullopt};
    // One byte more than the limit is asked for, so that parseRunState() sees a larger file as too
    // large and not as one that happens to fit.
    return {true, parseRunState(f.read(kMostStateBytes + 1))};
}

std::optional<QString> RunStateFile::keep(const RunState& state)
{
    return outcome(replaceFile(path_, runStateBytes(state)));
}

std::optional<QString> RunStateFile::forget()
{
    // A file that is already gone counts as removed and, like a successful write, ends a series of
    // failures.
    return outcome(!QFileInfo::exists(path_) || QFile::remove(path_));
}

std::optional<QString> RunStateFile::outcome(bool done)
{
    if (done) {
        failing_ = false;
        return std::nullopt;
    }
    // exchange() returns the old value: the first failure finds false and gives the text, the next
    // ones find true and stay silent until a success clears it. keep() and forget() share the
    // flag, so a failure of one also silences the other.
    if (std::exchange(failing_, true))
        return std::nullopt;
    return QStringLiteral("In \"%1\" kann nicht geschrieben werden. Nach einem Absturz kann der Lauf nicht dort "
                          "weitergehen, wo er stand.")
        .arg(QDir::toNativeSeparators(path_));
}

ResumeOffer resumeOffer(const KeptRun& kept, const PlanDocument& document, const TargetDisplay& display)
{
    ResumeOffer offer;
    if (!kept.found)
        return offer;
    if (!kept.state) {
        offer.notice = kDamagedNotice;
        return offer;
    }
    const RunState& s = *kept.state;
    // The check for the same file comes before the one for the fingerprint: another plan has
    // another fingerprint too, and would wrongly be reported as changed.
    if (!samePlanFile(s.planPath, document.path()))
        return offer;
    const QString name = document.plan().name.isEmpty() ? QFileInfo(document.path()).fileName() : document.plan().name;
    if (s.fingerprint != document.fingerprint()) {
        offer.notice = QStringLiteral("Der Arbeitsplan „%1“ wurde seit dem unterbrochenen Lauf geändert: der Lauf wird "
                                      "nicht fortgesetzt.")
                           .arg(name);
        return offer;
    }
    PlanRun run(document.plan(), display);
    // start() returns a message on failure, so a value here means that the run did not start. It
    // must come before goTo(), which moves a started run. A kept step 7 of a plan with five steps
    // fails in goTo().
    if (run.start(s.parts) || !run.goTo(s.place)) {
        offer.notice = kDamagedNotice;
        return offer;
    }
    // The question is made before the run is moved into the offer, since placeText() still reads
    // it.
    offer.question = QStringLiteral("Der Lauf des Arbeitsplans „%1“ wurde bei %2 unterbrochen. Dort weitermachen?")
                         .arg(name, placeText(run));
    offer.run = std::move(run);
    return offer;
}

}  // namespace sorvana
