#pragma once
// Dialogs double: records every box shown and answers questions from a queue.

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace sorvana::test {

struct ShownBox {
    enum Kind { Error, Question, Confirm } kind;
    QString title;
    QString text;
};

class ScriptedDialogs : public Dialogs {
public:
    void error(const QString& text) override { shown.push_back({ShownBox::Error, QStringLiteral("Fehler"), text}); }
    bool question(const QString& title, const QString& text) override
    {
        shown.push_back({ShownBox::Question, title, text});
        return nextAnswer();
    }
    bool confirm(const QString& text) override
    {
        shown.push_back({ShownBox::Confirm, QStringLiteral("Bestätigen"), text});
        return nextAnswer();
    }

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
    std::deque<bool> answers_;
};

}  // namespace sorvana::test
