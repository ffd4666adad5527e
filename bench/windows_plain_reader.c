/* The plain C program that the Windows build of the game is measured against
   on one long line (README, Performance): it reads standard input in blocks
   of 64 KiB with ReadFile and counts line ends and spaces, a byte at a time.
   x86_64-w64-mingw32-gcc -O2 -o plain_reader.exe bench/windows_plain_reader.c */
#include <windows.h>
#include <stdio.h>
int main(void) {
    static char block[65536];
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD got;
    long lines = 0, spaces = 0;
    while (ReadFile(in, block, sizeof block, &got, NULL) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            lines += block[i] == '\n';
            spaces += block[i] == ' ';
        }
    }
    printf("%ld %ld\n", lines, spaces);
    return 0;
}
