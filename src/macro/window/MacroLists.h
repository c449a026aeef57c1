#pragma once
// The macro window's two lists as Qt item views: the macro names of the
// store and the event rows, each a thin model over the macro layer's data
// and a delegate that draws rows the way the skin's lists look.

#include "macro/EventRows.h"
#include "macro/MacroStore.h"

#include <QAbstractListModel>
#include <QColor>
#include <QStyledItemDelegate>

namespace q905 {

// A selected row's colour: the pixel mixed with (166, 202, 240), 172 to 84.
QColor SelectionTint(const QColor& pixel);

class MacroNameModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit MacroNameModel(const MacroStore& store, QObject* parent = nullptr)
      : QAbstractListModel(parent), store_(store) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : store_.RowCount(); }
  QVariant data(const QModelIndex& index, int role) const override;
  void Reload() {
    beginResetModel();
    endResetModel();
  }

 private:
  const MacroStore& store_;
};

class EventRowModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit EventRowModel(const MacroEventRows& rows, QObject* parent = nullptr)
      : QAbstractListModel(parent), rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.Count(); }
  QVariant data(const QModelIndex& index, int role) const override;
  void Reload() {
    beginResetModel();
    endResetModel();
  }

 private:
  const MacroEventRows& rows_;
};

// Event-list columns, in list coordinates; a width of 0 leaves a column out.
struct EventColumns {
  int numberLeft = 0, numberWidth = 0;
  int deviceLeft = 0, deviceWidth = 0;
  int actionLeft = 0, actionWidth = 0;
  int keyLeft = 0, keyWidth = 0;
};

class MacroNameDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  MacroNameDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void SetRowHeight(int height) { rowHeight_ = height; }

 private:
  int rowHeight_;
};

class EventRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  EventRowDelegate(const MacroEventRows& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void SetColumns(const EventColumns& columns, int rowHeight) {
    columns_ = columns;
    rowHeight_ = rowHeight;
  }
  const EventColumns& Columns() const { return columns_; }

 private:
  const MacroEventRows& rows_;
  EventColumns columns_;
  int rowHeight_ = 20;
};

}  // namespace q905
