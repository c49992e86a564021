// The heights a sheet's rows were given, in points, held as runs of
// neighbouring rows of one height: a report gives every row of a band the
// same few heights, so a million rows cost a few runs, not a million
// entries. Read in ascending row order by the file writers.
#ifndef VELMORA_KIT_ROW_HEIGHTS_H_
#define VELMORA_KIT_ROW_HEIGHTS_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

struct RowHeight {
  std::uint32_t Row;
  double Points;
};

class CRowHeights {
  struct Run {
    std::uint32_t First;
    std::uint32_t Count;
    double Points;
  };

 public:
  // Rows with a height, in ascending order.
  class const_iterator {
   public:
    const RowHeight& operator*() const { return Current; }
    const RowHeight* operator->() const { return &Current; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return At == other.At && Offset == other.Offset; }
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

   private:
    friend class CRowHeights;
    const_iterator(const std::vector<Run>* runs, std::size_t at);
    const std::vector<Run>* Runs;
    std::size_t At;             // the run; Runs->size() at the end
    std::uint32_t Offset = 0;  // the row within it
    RowHeight Current = {0, 0};
  };

  CRowHeights() = default;
  CRowHeights(std::initializer_list<std::pair<std::uint32_t, double>> heights);

  // Gives `row` its height, replacing one it had. Throws std::bad_alloc.
  void Set(std::uint32_t row, double points);
  // The height of `row`, or nothing when it has none of its own.
  std::optional<double> Find(std::uint32_t row) const;

  bool empty() const { return Runs.empty(); }
  // The number of rows with a height.
  std::size_t size() const;
  const_iterator begin() const { return const_iterator(&Runs, 0); }
  const_iterator end() const { return const_iterator(&Runs, Runs.size()); }

  bool operator==(const CRowHeights& other) const;
  bool operator!=(const CRowHeights& other) const { return !(*this == other); }

 private:
  static std::uint64_t End(const Run& run) { return static_cast<std::uint64_t>(run.First) + run.Count; }
  // Joins the run at `index` with its neighbours where they touch and agree.
  void Coalesce(std::size_t index);

  std::vector<Run> Runs;  // ascending, not overlapping, neighbours of one height joined
};

}  // namespace kit

#endif  // VELMORA_KIT_ROW_HEIGHTS_H_
