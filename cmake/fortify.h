/* Included first in every file: checked buffer functions, which need the
   optimizer, unless the build's flags chose already (=3, or =0 for none). */
#if defined(__OPTIMIZE__) && !defined(_FORTIFY_SOURCE)
#define _FORTIFY_SOURCE 2
#endif
