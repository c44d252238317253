#pragma once

#include "state/MainView.h"

#include <QLineEdit>
#include <QWidget>

#include <map>

namespace tarvo {

// The entry line: its edit fields and labels, placed at their design positions.
class TEntryLine : public QWidget {
    Q_OBJECT
public:
    explicit TEntryLine(QWidget* parent = nullptr);

    QWidget* control(Field f) const { return controls_.at(f); }
    QLineEdit* edit(Field f) const;

    void setLeft(Field f, int x);
    void setWidth(Field f, int w);
    void setColor(Field f, FieldColor c);
    void setTextColor(Field f, TextColor c);
    void setTabOrder(const std::vector<Field>& order);

private:
    std::map<Field, QWidget*> controls_;
};

} // namespace tarvo
