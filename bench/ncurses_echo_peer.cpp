// The peer of the typed-character echo: an ncurses program on the terminal that shows a
// question in its colours and echoes each typed key with getch, addch and refresh, as a
// line input built on ncurses does. It ends at Ctrl+C or at the end of input.
#include <clocale>

#include <curses.h>

int main() {
    std::setlocale(LC_ALL, "C.UTF-8");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_WHITE, COLOR_YELLOW);
    bkgd(COLOR_PAIR(1));
    erase();
    attrset(COLOR_PAIR(2) | A_BOLD);
    mvaddstr(20, 0, " QUAL E' LA POTENZA DEL TRASMETTITORE (W) ? ");
    refresh();
    for (int key; (key = getch()) != ERR && key != 3;) {
        addch(static_cast<chtype>(key) | COLOR_PAIR(2) | A_BOLD);
        refresh();
    }
    endwin();
    return 0;
}
