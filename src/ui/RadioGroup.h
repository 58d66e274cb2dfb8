#pragma once
// A captioned group of radio items that share its height evenly, as the group grows
// and shrinks with the window.

#include <QGroupBox>

#include <vector>

class QRadioButton;

namespace sorvana {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, QWidget* parent = nullptr);
    QRadioButton* addItem(const QString& text, const QString& objectName);
    // Index of the selected item, -1 for none.
    int itemIndex() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();
    std::vector<QRadioButton*> items_;
};

}  // namespace sorvana
