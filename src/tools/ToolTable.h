#pragma once
// The table of ten tools: four numbers per tool, the texts of their entries as the tool
// window shows them, and a free note. The flag toolDataChanged tells the exit prompt that
// an entry text changed since the last save.

#include "platform/TableFiles.h"

#include <QObject>
#include <QString>

#include <array>

namespace sorvana {

inline constexpr int kToolCount = 10;

// The four numbers of a row, in the order of the entries left to right.
enum class ToolField { Length = 0, Diameter = 1, LengthFine = 2, DiameterFine = 3 };
inline constexpr std::array<ToolField, 4> kToolFields{ToolField::Length, ToolField::Diameter,
                                                      ToolField::LengthFine, ToolField::DiameterFine};

// One entry of the table: tool 1..10 and its column.
struct ToolEntryRef {
    int tool = 1;
    ToolField field = ToolField::Length;
    bool operator==(const ToolEntryRef&) const = default;
};

struct ToolEntry {
    double length = 0;
    double diameter = 0;
    double lengthFine = 0;
    double diameterFine = 0;
    std::array<QString, 4> texts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("0")};  // indexed by ToolField
    NoteText note;

    double value(ToolField field) const;
    double& value(ToolField field);
    const QString& text(ToolField field) const { return texts[static_cast<int>(field)]; }
};

// The rows are numbered 1 to 10. Every change of an entry text or a note is announced, so
// a window can mirror the table.
class ToolTable : public QObject {
    Q_OBJECT
public:
    explicit ToolTable(QObject* parent = nullptr);

    // Row of tool 1..10.
    const ToolEntry& entry(int tool) const;

    double value(int tool, ToolField field) const { return entry(tool).value(field); }
    void setValue(int tool, ToolField field, double value);

    QString text(int tool, ToolField field) const { return entry(tool).text(field); }
    // A text that differs from the one standing there is a change: it sets toolDataChanged
    // and is announced. The same text again changes nothing.
    void setText(int tool, ToolField field, const QString& text);

    const NoteText& note(int tool) const { return entry(tool).note; }
    void setNote(int tool, const NoteText& note);
    // The note's text; its encoding and final line break stay those it was read with.
    void setNoteText(int tool, const QString& text);

    bool toolDataChanged() const { return toolDataChanged_; }
    void setToolDataChanged(bool changed) { toolDataChanged_ = changed; }

    // The tool file the numbers were last opened from or saved to; empty while none.
    const QString& filePath() const { return filePath_; }
    void setFilePath(const QString& path) { filePath_ = path; }

    // The forty numbers in the order of the tool file: diameters first, then lengths;
    // within each half tool 1 to 10, each as the pair value, fine correction.
    std::array<double, 4 * kToolCount> fileOrder() const;

signals:
    void entryTextChanged(int tool, sorvana::ToolField field);
    void noteChanged(int tool);

private:
    ToolEntry& row(int tool);
    std::array<ToolEntry, kToolCount> rows_;
    bool toolDataChanged_ = false;
    QString filePath_;
};

// Where each of the forty numbers stands in the tool file (index of the double, 0..39).
int fileIndex(ToolEntryRef ref);

}  // namespace sorvana
