#pragma once
// The error of the dense matrix operations (platform/matrix) and its messages,
// shown to the user as they stand. The families' small fracture and tank systems
// are solved by families/common/DenseSolve.h, which reports a singular system
// by its kernel status instead.

#include "tavix/core/Errors.h"

#include <string_view>

namespace tavix {

class EMatrixException : public ETavixError {
public:
    using ETavixError::ETavixError;
};

inline constexpr std::string_view kMatrixRowOutOfRange = "行数超出范围";
inline constexpr std::string_view kMatrixColOutOfRange = "列数超出范围";
inline constexpr std::string_view kMatrixNoInverse = "矩阵不合适，无法求逆阵";
inline constexpr std::string_view kMatrixBadFactorMatrix = "所乘矩阵不合法!";

} // namespace tavix
