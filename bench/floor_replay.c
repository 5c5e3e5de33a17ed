/* The floor of the whole-process figures: a program that only writes the bytes the measured
   program wrote. It takes the terminal's keys as the program does (raw mode, output
   processing left on), writes the first recorded response at once and then one response
   per key byte read, each with one write. Usage: floor_replay RESPONSES
   RESPONSES: for each response a 4-byte length in host order, then its bytes. */
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static char file[1 << 20];

static int writeAll(const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = write(1, bytes + done, size - done);
        if (n <= 0) return 0;
        done += (size_t)n;
    }
    return 1;
}

static void rawKeyboard(void) {
    struct termios mode;
    if (tcgetattr(0, &mode) != 0) return;
    mode.c_iflag &= ~(tcflag_t)(IXON | INLCR | ICRNL);
    mode.c_lflag &= ~(tcflag_t)(ISIG | ICANON | ECHO | IEXTEN);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &mode);
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) return 1;
    ssize_t size = read(fd, file, sizeof file);
    if (size < 0) return 1;
    rawKeyboard();
    for (ssize_t at = 0; at + 4 <= size;) {
        uint32_t length;
        memcpy(&length, file + at, 4);
        at += 4;
        if (at + (ssize_t)length > size || !writeAll(file + at, length)) return 1;
        at += length;
        char key;
        if (at < size && read(0, &key, 1) != 1) return 0;
    }
    return 0;
}
