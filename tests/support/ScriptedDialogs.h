#pragma once
// Dialogs double: records every box shown and answers questions from a queue.

#include "platform/Dialogs.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <utility>
#include <optional>
#include <vector>

namespace sorvana::test {

struct ShownBox {
    enum Kind { Error, Question, Confirm, SaveFile, OpenFile } kind;
    QString title;
    QString text;              // file dialogs: the filter
    FileDialogSpec file{};     // file dialogs: the whole set-up
};

class ScriptedDialogs : public Dialogs {
public:
    void error(const QString& text) override
    {
        shown.push_back({ShownBox::Error, QStringLiteral("Fehler"), text});
        meanwhile();
    }
    bool question(const QString& title, const QString& text) override
    {
        shown.push_back({ShownBox::Question, title, text});
        meanwhile();
        return nextAnswer();
    }
    bool confirm(const QString& text) override
    {
        shown.push_back({ShownBox::Confirm, QStringLiteral("Bestätigen"), text});
        meanwhile();
        return nextAnswer();
    }
    // What happens while the next box is open (the operator clicks another window, say);
    // it runs once.
    std::function<void()> whileNextBoxIsOpen;

    std::optional<QString> saveFileName(const FileDialogSpec& spec) override
    {
        shown.push_back({ShownBox::SaveFile, QStringLiteral("Speichern unter"), spec.filter, spec});
        whileFileDialog();
        return nextFile();
    }
    std::optional<QString> openFileName(const FileDialogSpec& spec) override
    {
        shown.push_back({ShownBox::OpenFile, QStringLiteral("Öffnen"), spec.filter, spec});
        whileFileDialog();
        return nextFile();
    }
    // What the test looks at while the next file dialog is open (the main window's state,
    // say); it runs once.
    std::function<void()> whileNextFileDialogIsOpen;
    // What the coming file dialogs return, in order: a path, or nothing for "cancel". An
    // unscripted file dialog is cancelled and counted.
    void chooseFile(std::optional<QString> path) { files_.push_back(path.value_or(QString())); }

    // Answers for the coming questions, in order; an unscripted question is answered "no"
    // and counted, so a test can tell it was not expected.
    void answer(std::initializer_list<bool> answers) { answers_.insert(answers_.end(), answers); }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& b : shown)
            out << b.text;
        return out;
    }
    int unscripted = 0;
    std::vector<ShownBox> shown;

private:
    void meanwhile()
    {
        if (auto action = std::exchange(whileNextBoxIsOpen, nullptr))
            action();
    }
    void whileFileDialog()
    {
        if (auto action = std::exchange(whileNextFileDialogIsOpen, nullptr))
            action();
    }
    bool nextAnswer()
    {
        if (answers_.empty()) {
            ++unscripted;
            return false;
        }
        bool a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::optional<QString> nextFile()
    {
        if (files_.empty()) {
            ++unscripted;
            return std::nullopt;
        }
        const QString f = files_.front();
        files_.pop_front();
        if (f.isNull())
            return std::nullopt;
        return f;
    }
    std::deque<bool> answers_;
    std::deque<QString> files_;  // a null text: cancelled
};

}  // namespace sorvana::test
