#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace sorvana {

// Message boxes of the toolkit, owned by the given window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void error(const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool confirm(const QString& text) override;

private:
    QWidget* parent_;
};

}  // namespace sorvana
