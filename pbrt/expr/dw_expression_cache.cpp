/*
 * Compiles expression texts under one mutex. The lexer reduces each text to a shape and its
 * constants, and the shape looks up a parsed program in a map whose iterators point into a
 * most-recently-used list. A hit moves its entry to the front. A miss parses, inserts at the front
 * and drops the back entry once the list exceeds Capacity. The caller gets the shared program plus
 * this text's own constants.
 */
#include "expr/dw_expression_cache.h"

#include "expr/dw_expr_parser.h"

namespace pbrt::expr {

// A capacity of zero becomes one, so eviction never removes the entry just added.
CDwExpressionCache::CDwExpressionCache(const CDwFunctionRegistry& functions, std::size_t capacity)
    : FunctionTable(functions), Capacity(capacity ? capacity : 1) {}

bool CDwExpressionCache::Compile(std::string_view text, CDwExpression& out, std::string* error) {
  // The lock also guards Lexed, which every compile overwrites.
  std::lock_guard<std::mutex> lock(Mutex);
  out.Program.reset();
  out.Constants.clear();
  if (!LexDwExpression(text, Lexed)) {
    if (error) *error = Lexed.Error;
    return false;
  }
  auto found = ByShape.find(Lexed.Shape);
  if (found != ByShape.end()) {
    Recent.splice(Recent.begin(), Recent, found->second);
    out.Program = found->second->second;
  } else {
    // Refused texts are not kept: they are rare, and their messages name
    // positions of the text itself.
    auto program = std::make_shared<CDwProgram>();
    std::string message;
    if (!ParseDwProgram(text, Lexed, FunctionTable, *program, message)) {
      if (error) *error = message;
      return false;
    }
    Recent.emplace_front(Lexed.Shape, program);
    // The key views the string held in the list node, not Lexed.Shape, which the next compile
    // replaces.
    ByShape[Recent.front().first] = Recent.begin();
    if (Recent.size() > Capacity) {
      // The key is erased before the pop because it views the string that the pop destroys.
      ByShape.erase(Recent.back().first);
      Recent.pop_back();
    }
    out.Program = std::move(program);
  }
  out.Constants.assign(Lexed.Constants.begin(), Lexed.Constants.end());
  return true;
}

}  // namespace pbrt::expr
