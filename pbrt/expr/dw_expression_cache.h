// Compiles expression texts, keeping the most recently used programs by the
// shape of their text. The library builds a new text for every lookup that
// differs from the last only in its numbers and quoted texts; those texts
// share one program, so a compile costs one pass of the lexer.
#ifndef VELMORA_PBRT_EXPR_DW_EXPRESSION_CACHE_H_
#define VELMORA_PBRT_EXPR_DW_EXPRESSION_CACHE_H_

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "expr/dw_expr_lexer.h"
#include "expr/dw_function_registry.h"
#include "expr/dw_program.h"

namespace pbrt::expr {

class CDwExpressionCache {
 public:
  // functions must outlive the cache and every expression compiled by it.
  explicit CDwExpressionCache(const CDwFunctionRegistry& functions, std::size_t capacity = 64);

  // False with a message in error (when given) for a text that is not a
  // well-formed expression. Safe to call from several threads.
  bool Compile(std::string_view text, CDwExpression& out, std::string* error);

 private:
  using CEntry = std::pair<std::string, std::shared_ptr<const CDwProgram>>;

  const CDwFunctionRegistry& FunctionTable;
  std::size_t Capacity;
  std::mutex Mutex;
  std::list<CEntry> Recent;                                                   // most recently used first
  std::unordered_map<std::string_view, std::list<CEntry>::iterator> ByShape;  // keys view the list's strings
  CDwLexResult Lexed;                                                         // reused from compile to compile
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EXPRESSION_CACHE_H_
