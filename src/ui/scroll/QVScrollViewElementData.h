#pragma once

namespace ashvale {

// The base of the data items a scroll view shows; each screen derives its own item class and says
// when two items stand for the same entry (every match the scroll view makes by item uses Equals).
class QVScrollViewElementData {
 public:
  virtual ~QVScrollViewElementData() = default;

  virtual bool Equals(const QVScrollViewElementData& other) const = 0;
  // Whether the item is to be shown; item classes may compute it (lists filter with it).
  virtual bool Visible() const { return m_visible; }
  virtual void SetVisible(bool value) { m_visible = value; }

  // Whether the element may play video for this item; set by the screen when it fills the list.
  bool VideosAllowed = false;
  // The item's row and column in a grid, or its index along a vertical (Row) or horizontal
  // (Column) list.
  int Row = 0;
  int Column = 0;

  void SetRow(int row) { Row = row; }
  void SetColumn(int column) { Column = column; }

 protected:
  QVScrollViewElementData() = default;
  QVScrollViewElementData(const QVScrollViewElementData&) = default;
  QVScrollViewElementData& operator=(const QVScrollViewElementData&) = default;

 private:
  bool m_visible = true;
};

}  // namespace ashvale
