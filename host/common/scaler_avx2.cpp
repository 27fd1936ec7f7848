// The window's scaling loops for CPUs with AVX2 (see scaler_kernel_bodies.h); only this file is
// built with -mavx2, and only what it returns is used, after the CPU was asked.
#include "host/common/scaler_kernel_bodies.h"

namespace host::scaling {

Kernels avx2Kernels() { return kernels<32>(); }

}  // namespace host::scaling
