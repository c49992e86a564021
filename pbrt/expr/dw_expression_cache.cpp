#include "expr/dw_expression_cache.h"

#include "expr/dw_expr_parser.h"

namespace pbrt::expr {

CDwExpressionCache::CDwExpressionCache(const CDwFunctionRegistry& functions, std::size_t capacity)
    : FunctionTable(functions), Capacity(capacity ? capacity : 1) {}

bool CDwExpressionCache::Compile(std::string_view text, CDwExpression& out, std::string* error) {
  std::lock_guard<std::mutex> lock(Mutex);
  out.program.reset();
  out.constants.clear();
  if (!LexDwExpression(text, Lexed)) {
    if (error) *error = Lexed.error;
    return false;
  }
  auto found = ByShape.find(Lexed.shape);
  if (found != ByShape.end()) {
    Recent.splice(Recent.begin(), Recent, found->second);
    out.program = found->second->second;
  } else {
    // Refused texts are not kept: they are rare, and their messages name
    // positions of the text itself.
    auto program = std::make_shared<CDwProgram>();
    std::string message;
    if (!ParseDwProgram(text, Lexed, FunctionTable, *program, message)) {
      if (error) *error = message;
      return false;
    }
    Recent.emplace_front(Lexed.shape, program);
    ByShape[Recent.front().first] = Recent.begin();
    if (Recent.size() > Capacity) {
      ByShape.erase(Recent.back().first);
      Recent.pop_back();
    }
    out.program = std::move(program);
  }
  out.constants.assign(Lexed.constants.begin(), Lexed.constants.end());
  return true;
}

}  // namespace pbrt::expr
