#include "kit/row_heights.h"

#include <algorithm>

namespace kit {

CRowHeights::const_iterator::const_iterator(const std::vector<Run>* runs, std::size_t at) : Runs(runs), At(at) {
  if (At < Runs->size()) Current = {(*Runs)[At].First, (*Runs)[At].Points};
}

CRowHeights::const_iterator& CRowHeights::const_iterator::operator++() {
  if (++Offset == (*Runs)[At].Count) {
    ++At;
    Offset = 0;
  }
  if (At < Runs->size()) Current = {(*Runs)[At].First + Offset, (*Runs)[At].Points};
  return *this;
}

CRowHeights::CRowHeights(std::initializer_list<std::pair<std::uint32_t, double>> heights) {
  for (const auto& height : heights) Set(height.first, height.second);
}

void CRowHeights::Set(std::uint32_t row, double points) {
  // Rows come downwards as a sheet is written: the last run grows.
  if (Runs.empty() || row >= End(Runs.back())) {
    if (!Runs.empty() && row == End(Runs.back()) && Runs.back().Points == points) {
      ++Runs.back().Count;
    } else {
      Runs.push_back({row, 1, points});
    }
    return;
  }
  // Room for a split first, so that nothing changes when there is none.
  Runs.reserve(Runs.size() + 2);
  auto after = std::upper_bound(Runs.begin(), Runs.end(), row,
                                [](std::uint32_t r, const Run& run) { return r < End(run); });
  std::size_t index = static_cast<std::size_t>(after - Runs.begin());
  const Run run = Runs[index];
  if (run.First > row) {
    Runs.insert(Runs.begin() + static_cast<std::ptrdiff_t>(index), Run{row, 1, points});
  } else {
    if (run.Points == points) return;
    const std::uint32_t below = static_cast<std::uint32_t>(End(run) - row - 1);
    const std::uint32_t above = row - run.First;
    Runs[index] = Run{row, 1, points};
    if (below > 0) Runs.insert(Runs.begin() + static_cast<std::ptrdiff_t>(index) + 1, Run{row + 1, below, run.Points});
    if (above > 0) {
      Runs.insert(Runs.begin() + static_cast<std::ptrdiff_t>(index), Run{run.First, above, run.Points});
      ++index;
    }
  }
  Coalesce(index);
}

void CRowHeights::Coalesce(std::size_t index) {
  auto joins = [this](std::size_t first) {
    return End(Runs[first]) == Runs[first + 1].First && Runs[first].Points == Runs[first + 1].Points;
  };
  if (index + 1 < Runs.size() && joins(index)) {
    Runs[index].Count += Runs[index + 1].Count;
    Runs.erase(Runs.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  }
  if (index > 0 && joins(index - 1)) {
    Runs[index - 1].Count += Runs[index].Count;
    Runs.erase(Runs.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

std::optional<double> CRowHeights::Find(std::uint32_t row) const {
  auto at = std::upper_bound(Runs.begin(), Runs.end(), row,
                             [](std::uint32_t r, const Run& run) { return r < End(run); });
  if (at == Runs.end() || at->First > row) return std::nullopt;
  return at->Points;
}

std::size_t CRowHeights::size() const {
  std::size_t rows = 0;
  for (const Run& run : Runs) rows += run.Count;
  return rows;
}

bool CRowHeights::operator==(const CRowHeights& other) const {
  return std::equal(Runs.begin(), Runs.end(), other.Runs.begin(), other.Runs.end(), [](const Run& a, const Run& b) {
    return a.First == b.First && a.Count == b.Count && a.Points == b.Points;
  });
}

}  // namespace kit
