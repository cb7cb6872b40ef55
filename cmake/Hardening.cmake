# Hardening of everything we compile and link: stack protector, fortified C library calls, full
# RELRO with immediate binding. tests/apps/HardeningTest checks the shipped executables for it.
# The sanitizer build leaves it out: ASan replaces the same checks and does not see through the
# fortified wrappers.
option(TAVUAN_HARDEN "Build with stack protector, _FORTIFY_SOURCE=2, full RELRO and BIND_NOW" ON)

add_library(tavuan_hardening INTERFACE)
if(TAVUAN_HARDEN AND NOT TAVUAN_SANITIZE)
  target_compile_options(tavuan_hardening INTERFACE -fstack-protector-strong)
  # _FORTIFY_SOURCE needs optimisation (without it every file warns); a compiler that predefines
  # it gets ours instead.
  target_compile_options(tavuan_hardening INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  target_link_options(tavuan_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
