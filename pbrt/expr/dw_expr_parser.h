// Builds a program from the tokens of one expression text.
//
// Precedence, lowest first: not; and, or (one level); = <> < > <= >=, and
// [not] in (a, b, ...) and [not] between a and b; + -; * /; ^; unary - +;
// operands. Operators of one level group from the left.
#ifndef VELMORA_PBRT_EXPR_DW_EXPR_PARSER_H_
#define VELMORA_PBRT_EXPR_DW_EXPR_PARSER_H_

#include <string>
#include <string_view>
#include <vector>

#include "expr/dw_expr_lexer.h"
#include "expr/dw_function_registry.h"
#include "expr/dw_program.h"

namespace pbrt::expr {

// text is the expression the tokens came from (for messages). Function names
// are resolved through functions, which must outlive the program. False with
// a message in error when the expression is not well formed, names an unknown
// function or passes it the wrong number of arguments.
bool ParseDwProgram(std::string_view text, const CDwLexResult& lexed, const CDwFunctionRegistry& functions,
                    CDwProgram& program, std::string& error);

// Whether text has the form of an expression, as a source is judged when
// its DataWindow is created: without the functions, so any name before '('
// is a call with any arguments and range (an application's global function
// among them), operands of any kind are taken, and "x [not] like y" compares
// too. False with a message in error; else `columns` holds the columns the
// text reads, by name (lower-case) or by number.
bool CheckDwExpressionForm(std::string_view text, std::vector<CDwColumnRef>& columns, std::string& error);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EXPR_PARSER_H_
