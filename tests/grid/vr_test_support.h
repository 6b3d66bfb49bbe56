// Helpers of the report grid tests: a view that records the grid's requests, and grid builders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "grid/vr_tree.h"

namespace tarnbeck::test {

// Becomes the tree's view; the one of the two that goes first lets go of the other.
class TRecordingView : public TVrTreeView {
 public:
  explicit TRecordingView(TVrTree& tree) : tree_(&tree) { tree.SetView(this); }
  ~TRecordingView() override {
    if (tree_ != nullptr) tree_->SetView(nullptr);
  }
  TRecordingView(const TRecordingView&) = delete;
  TRecordingView& operator=(const TRecordingView&) = delete;

  void Invalidate() override { ++Invalidates; }
  void UpdateLayout() override { ++Layouts; }
  void InvalidateRow(int visibleIndex) override { Rows.push_back(visibleIndex); }
  void TreeDestroyed() override { tree_ = nullptr; }

  int Invalidates = 0;
  int Layouts = 0;
  std::vector<int> Rows;

 private:
  TVrTree* tree_;
};

// The message of the TarnbeckError that call raises, or "no error".
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const TarnbeckError& error) {
    return error.what();
  }
  return "no error";
}

// A grid whose only columns are the given ones, in order.
inline void DeclareColumns(TVrTree& grid, const std::vector<TVrCellKind>& kinds) {
  grid.Rows().Clear();
  grid.Columns().Clear();
  for (const TVrCellKind kind : kinds) grid.Columns().Add("c" + std::to_string(grid.Columns().Count()), kind);
}

// The text forms of column col down the top-level rows, and down the sub-rows of one row.
inline std::vector<std::string> ColumnTexts(const TVrTree& grid, int col) {
  std::vector<std::string> texts;
  for (int i = 0; i < grid.Rows().Count(); ++i) texts.push_back(grid.Rows().Items(i).GetText(col));
  return texts;
}

inline std::vector<std::string> ChildTexts(const TVrRow& parent, int col) {
  std::vector<std::string> texts;
  for (int i = 0; i < parent.ChildCount(); ++i) texts.push_back(parent.Child(i).GetText(col));
  return texts;
}

// The text forms of column col down the visible-row list.
inline std::vector<std::string> VisibleTexts(const TVrTree& grid, int col) {
  std::vector<std::string> texts;
  for (int i = 0; i < grid.Rows().VisibleCount(); ++i) texts.push_back(grid.Rows().Visible(i).GetText(col));
  return texts;
}

}  // namespace tarnbeck::test
