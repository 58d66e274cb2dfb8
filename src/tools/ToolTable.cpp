/*
 * Holds the rows of the tool table and announces changed texts and notes. Numbers and texts stand
 * side by side and are not kept in step here: setText leaves the number alone, and setValue
 * neither announces nor marks a change, so a caller that wants both to agree sets both.
 */
#include "tools/ToolTable.h"

#include <cassert>

namespace sorvana {

double ToolEntry::value(ToolField field) const
{
    // Casting const away is harmless here, since the other overload only picks a member and the
    // result is copied.
    return const_cast<ToolEntry*>(this)->value(field);
}

double& ToolEntry::value(ToolField field)
{
    switch (field) {
    case ToolField::Length:
        return length;
    case ToolField::Diameter:
        return diameter;
    case ToolField::LengthFine:
        return lengthFine;
    case ToolField::DiameterFine:
        break;
    }
    return diameterFine;
}

ToolTable::ToolTable(QObject* parent) : QObject(parent)
{
    for (int t = 1; t <= kToolCount; ++t)
        row(t).note.text = QStringLiteral("T%1").arg(t);
}

const ToolEntry& ToolTable::entry(int tool) const
{
    assert(tool >= 1 && tool <= kToolCount);
    return rows_[static_cast<size_t>(tool - 1)];
}

ToolEntry& ToolTable::row(int tool)
{
    assert(tool >= 1 && tool <= kToolCount);
    return rows_[static_cast<size_t>(tool - 1)];
}

void ToolTable::setValue(int tool, ToolField field, double value)
{
    row(tool).value(field) = value;
}

void ToolTable::setText(int tool, ToolField field, const QString& text)
{
    QString& stored = row(tool).texts[static_cast<int>(field)];
    if (stored == text)
        return;
    // Stored before it is announced, so a listener that sets the same text again ends at the
    // comparison above.
    stored = text;
    toolDataChanged_ = true;
    emit entryTextChanged(tool, field);
}

void ToolTable::setNote(int tool, const NoteText& note)
{
    NoteText& stored = row(tool).note;
    if (stored == note)
        return;
    stored = note;
    emit noteChanged(tool);
}

void ToolTable::setNoteText(int tool, const QString& text)
{
    NoteText note = row(tool).note;
    note.text = text;
    setNote(tool, note);
}

int fileIndex(ToolEntryRef ref)
{
    // Tool 3 gives 4: its diameter pair stands at 4 and 5, its length pair at 24 and 25.
    const int pair = 2 * (ref.tool - 1);
    switch (ref.field) {
    case ToolField::Diameter:
        return pair;
    case ToolField::DiameterFine:
        return pair + 1;
    case ToolField::Length:
        return 2 * kToolCount + pair;
    case ToolField::LengthFine:
        break;
    }
    return 2 * kToolCount + pair + 1;
}

std::array<double, 4 * kToolCount> ToolTable::fileOrder() const
{
    std::array<double, 4 * kToolCount> out{};
    for (int t = 1; t <= kToolCount; ++t)
        for (ToolField f : kToolFields)
            out[static_cast<size_t>(fileIndex({t, f}))] = value(t, f);
    return out;
}

}  // namespace sorvana
