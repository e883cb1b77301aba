# Debian's hardening for the optimised build, the one the package is made from: what
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives (stack protector, fortified
# functions, format checks, read-only relocations bound at start; position-independent code is
# the compiler's default), and the stack clash and control-flow protections newer Debian adds.
# None of them touches arithmetic, so every figure keeps its bits. scripts/check-package.sh checks
# the build against dpkg-buildflags.
include(CheckCXXCompilerFlag)
set(hardening_flags -fstack-protector-strong -Wformat -Werror=format-security)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "calc_has${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    list(APPEND hardening_flags ${flag})
  endif()
endforeach()
add_compile_definitions($<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
add_compile_options("$<$<CONFIG:Release>:${hardening_flags}>")
add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro;LINKER:-z,now>")
