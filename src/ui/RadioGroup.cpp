/*
 * Stacks radio buttons in equal slices below the caption. Adding an item and resizing the group
 * both recompute the whole stack, and items_ keeps the order in which they were added, which is
 * also the index reported.
 */
#include "ui/RadioGroup.h"

#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

namespace sorvana {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRadioButton* RadioGroup::addItem(const QString& text, const QString& objectName)
{
    auto* item = new QRadioButton(text, this);
    item->setObjectName(objectName);
    items_.push_back(item);
    // A further item shrinks the share of those already there.
    placeItems();
    return item;
}

int RadioGroup::itemIndex() const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeItems();
}

void RadioGroup::placeItems()
{
    if (items_.empty())
        return;
    // Below the caption line, the items one under the other; never a negative size.
    const int top = QFontMetrics(font()).height();
    const int left = 4;
    const int width = std::max(0, this->width() - left - 2);
    const int available = std::max(0, height() - top - 2);
    const int count = static_cast<int>(items_.size());
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the remainder without gaps: 100 pixels for 3 items
        // give edges 0, 33, 66 and 100, and one item's y1 is the next one's y0.
        const int y0 = top + available * i / count;
        const int y1 = top + available * (i + 1) / count;
        items_[i]->setGeometry(left, y0, width, std::max(0, y1 - y0));
    }
}

}  // namespace sorvana
