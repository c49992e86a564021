#include "expr/dw_expression_cache.h"

#include "expr/dw_expr_parser.h"

namespace pbrt::expr {

CDwExpressionCache::CDwExpressionCache(const CDwFunctionRegistry& functions, std::size_t capacity)
    : functions_(functions), capacity_(capacity ? capacity : 1) {}

bool CDwExpressionCache::Compile(std::string_view text, CDwExpression& out, std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  out.program.reset();
  out.constants.clear();
  if (!LexDwExpression(text, lexed_)) {
    if (error) *error = lexed_.error;
    return false;
  }
  auto found = by_shape_.find(lexed_.shape);
  if (found != by_shape_.end()) {
    recent_.splice(recent_.begin(), recent_, found->second);
    out.program = found->second->second;
  } else {
    // Refused texts are not kept: they are rare, and their messages name
    // positions of the text itself.
    auto program = std::make_shared<CDwProgram>();
    std::string message;
    if (!ParseDwProgram(text, lexed_, functions_, *program, message)) {
      if (error) *error = message;
      return false;
    }
    recent_.emplace_front(lexed_.shape, program);
    by_shape_[recent_.front().first] = recent_.begin();
    if (recent_.size() > capacity_) {
      by_shape_.erase(recent_.back().first);
      recent_.pop_back();
    }
    out.program = std::move(program);
  }
  out.constants.assign(lexed_.constants.begin(), lexed_.constants.end());
  return true;
}

}  // namespace pbrt::expr
