/* The floor of the whole-process figures: writes the bytes of a file to standard output
   with one write and does nothing else. Usage: floor_writer FILE */
#include <fcntl.h>
#include <unistd.h>

static char buffer[1 << 20];

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) return 1;
    ssize_t size = read(fd, buffer, sizeof buffer);
    if (size < 0) return 1;
    for (ssize_t done = 0; done < size;) {
        ssize_t n = write(1, buffer + done, (size_t)(size - done));
        if (n <= 0) return 1;
        done += n;
    }
    return 0;
}
