// The "Targets" dialog: the targets that the visitors from one referrer reached, each with how often,
// in the order they were first reached.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/vr_tree.h"
#include "ui/help_hook.h"

namespace tarnbeck {

class TVrGrid;

using TTargetHits = std::vector<std::pair<std::string, int32_t>>;

class TfrmTargets : public QDialog {
  Q_OBJECT

 public:
  // look: the formats and locale of the report grid.
  TfrmTargets(const TTargetHits& targets, const TVrTree& look, QWidget* parent = nullptr, THelpHook help = {});

  const TVrTree& Grid() const { return *grid_; }

 private:
  std::unique_ptr<TVrTree> grid_;
  TVrGrid* view_;
};

}  // namespace tarnbeck
