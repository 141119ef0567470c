/*
 * Runs a program on a pseudo-terminal and feeds all it writes into a libvterm screen, so tests can
 * read rows, cells, colours, cursor, title and mouse mode as an operator would see them.
 * start_program opens the terminal pair, builds the emulator and forks the child. pump reads the
 * master side into both the raw output log and the emulator, and reaps the child once it ends.
 * wait_until and the waits built on it repeat pump in 10 ms slices until a condition holds or the
 * deadline passes. The emulator's replies to the program's queries go back through send, and the
 * destructor kills a child still running before it releases the master and the emulator.
 */
#include "tests/pty_harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pty_test {

namespace {

using clock = std::chrono::steady_clock;

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
  auto& program = *static_cast<PtyProgram*>(user);
  switch (prop) {
    // A null title string becomes an empty title.
    case VTERM_PROP_TITLE: program.title = value->string != nullptr ? value->string : ""; break;
    case VTERM_PROP_CURSORVISIBLE: program.cursor_visible = value->boolean != 0; break;
    case VTERM_PROP_MOUSE: program.mouse_mode = value->number; break;
    default: break;
  }
  return 1;
}

// libvterm marks the right half of a double-width character this way.
constexpr uint32_t right_half = 0xFFFFFFFF;

// The cell's characters as UTF-8, encoded here rather than by
// console::append_utf8 on purpose: the harness checks what the program drew,
// so it must not share the program's encoder, whose fault it would then
// repeat.
std::string cell_chars(const VTermScreenCell& cell) {
  // The right half yields nothing, so a wide character counts once in row text and in find_text's
  // columns.
  if (cell.chars[0] == right_half) return {};
  std::string text;
  // Combining characters follow the base character in the same string, up to the first zero or the
  // cell's limit.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    const uint32_t cp = cell.chars[i];
    if (cp < 0x80) {
      text += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Example: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      text += static_cast<char>(0xC0 | (cp >> 6));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      text += static_cast<char>(0xE0 | (cp >> 12));
      text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (cp >> 18));
      text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // An empty cell reads as one space, so each column still adds at least one byte.
  return text.empty() ? " " : text;
}

std::string cells_text(const VTermScreenCell* cells, int cols) {
  std::string text;
  for (int c = 0; c < cols; ++c) text += cell_chars(cells[c]);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int on_pushline(int cols, const VTermScreenCell* cells, void* user) {
  // Lines scrolled off the top are kept as text in scrollback.
  static_cast<PtyProgram*>(user)->scrollback.push_back(cells_text(cells, cols));
  return 1;
}

// Positional: the fourth slot is settermprop and the seventh sb_pushline in libvterm's callback
// struct.
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, on_termprop, nullptr, nullptr, on_pushline, nullptr,
};

// The emulator's answers to the program's queries go back as input.
void on_terminal_output(const char* bytes, size_t size, void* user) {
  send(*static_cast<PtyProgram*>(user), std::string_view(bytes, size));
}

void reap(PtyProgram& program, bool block) {
  if (program.exited || program.pid < 0) return;
  int status = 0;
  // WNOHANG returns 0 while the child runs, so only a matching pid records the status; the guard
  // above keeps a reaped child from being waited on twice.
  const pid_t done = ::waitpid(program.pid, &status, block ? 0 : WNOHANG);
  if (done == program.pid) {
    program.exited = true;
    program.exit_status = status;
  }
}

int colour_index(const VTermColor& colour, bool foreground) {
  // -1 stands for the default colour, -2 for any RGB colour, and otherwise the palette index is
  // returned.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: never one of the console's
}

std::string sgr_mouse(int code, int row, int col, char final) {
  // Column comes before row: sgr_mouse(0, 4, 10, 'M') gives "\x1b[<0;10;4M".
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) + final;
}

// Button 1 maps to code 0, 2 to code 2, and any other number to code 1.
int button_code(int button) { return button == 1 ? 0 : button == 2 ? 2 : 1; }

// Whether the program's main thread is blocked reading standard input, or
// polling, with no time limit: the system call it is in, from /proc.
bool blocked_without_time_limit(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string line;
  if (!std::getline(file, line)) return false;
  std::istringstream fields(line);
  long number = -1;
  // The file holds the call number in decimal, then arguments in hex; "running" fails the first
  // read and leaves the stream failed.
  fields >> number;
  unsigned long args[3] = {};
  for (unsigned long& arg : args) fields >> std::hex >> arg;
  if (!fields) return false;  // "running", or no system call
  if (number == SYS_read) return args[0] == STDIN_FILENO;
  // ppoll's third argument is the timeout pointer, and null means no limit.
  if (number == SYS_ppoll) return args[2] == 0;  // no timeout given
#if defined(SYS_poll)
  // A hex all-ones value becomes negative once cast to int, which poll treats as no limit.
  if (number == SYS_poll) return static_cast<int>(args[2]) < 0;
#endif
  return false;
}

}  // namespace

PtyProgram::~PtyProgram() {
  if (pid > 0 && !exited) {
    ::kill(pid, SIGKILL);
    // The blocking reap after SIGKILL leaves no zombie behind.
    reap(*this, true);
  }
  if (master >= 0) ::close(master);
  if (vt != nullptr) vterm_free(vt);
}

bool start_program(PtyProgram& program, const PtyOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  int slave = -1;
  if (::openpty(&program.master, &slave, nullptr, nullptr, &size) != 0) return false;
  ::tcgetattr(slave, &program.modes_at_start);
  // input_pending reopens the terminal by this path.
  if (const char* path = ::ttyname(slave)) program.terminal_path = path;
  ::fcntl(program.master, F_SETFD, FD_CLOEXEC);

  // The emulator must exist before the first pump; reset with 1 is a hard reset.
  program.vt = vterm_new(options.rows, options.cols);
  vterm_set_utf8(program.vt, 1);
  vterm_output_set_callback(program.vt, on_terminal_output, &program);
  program.screen = vterm_obtain_screen(program.vt);
  vterm_screen_set_callbacks(program.screen, &screen_callbacks, &program);
  vterm_screen_reset(program.screen, 1);

  // Option entries come later and setenv overwrites, so "TERM=dumb" replaces the default.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  for (const std::string& entry : options.environment) environment.push_back(entry);

  program.pid = ::fork();
  if (program.pid < 0) {
    ::close(slave);
    return false;
  }
  if (program.pid == 0) {
    ::close(program.master);
    // Exit code 126 marks a set-up failure and 127 a failed execv, apart from the program's own
    // codes.
    if (::login_tty(slave) != 0) ::_exit(126);
    if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) ::_exit(126);
    // Runs after login_tty, so a given path replaces the terminal on that descriptor; output files
    // are truncated and created with mode 0600.
    const auto redirect = [](const std::string& path, int fd, int flags) {
      if (path.empty()) return;
      const int file = ::open(path.c_str(), flags, 0600);
      if (file < 0 || ::dup2(file, fd) < 0) ::_exit(126);
      ::close(file);
    };
    redirect(options.input_file, STDIN_FILENO, O_RDONLY);
    redirect(options.output_file, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(options.error_file, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    for (const std::string& entry : environment) {
      const std::size_t eq = entry.find('=');
      ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    // Removals run after additions, so a name in both ends up unset.
    for (const std::string& name : options.removed_environment) ::unsetenv(name.c_str());
    std::vector<char*> argv;
    // execv takes argv[0] as a path, with no PATH search.
    for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(slave);
  return true;
}

// Returns when no byte arrives in the time left, when the deadline has passed, or once the child
// is reaped; pump(0) still drains all that is already buffered, since each successful read loops
// at once.
void pump(PtyProgram& program, std::chrono::milliseconds timeout) {
  const auto deadline = clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    pollfd fd{program.master, POLLIN, 0};
    const int ready = ::poll(&fd, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    bool hung_up = ready > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0;
    if (ready > 0 && (fd.revents & POLLIN) != 0) {
      char bytes[4096];
      const ssize_t n = ::read(program.master, bytes, sizeof bytes);
      if (n > 0) {
        program.output.append(bytes, static_cast<std::size_t>(n));
        vterm_input_write(program.vt, bytes, static_cast<std::size_t>(n));
        continue;  // drain everything that is there
      }
      hung_up = true;  // EIO: no process holds the terminal any more
    }
    reap(program, false);
    if (ready <= 0 || left <= 0 || program.exited) return;
    // A hung-up master polls ready at once, so the short sleep keeps this from spinning until the
    // child is reaped.
    if (hung_up) ::usleep(1000);  // the last holder is about to end
  }
}

// The condition is checked before any pump, so one that already holds costs no waiting; the
// deadline can be overshot by one 10 ms slice.
bool wait_until(PtyProgram& program, const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (clock::now() >= deadline) return false;
    pump(program, std::chrono::milliseconds(10));
  }
}

bool wait_for_text(PtyProgram& program, std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until(
      program, [&] { return find_text(program, text).row != 0; }, timeout);
}

// Polling the terminal side makes the kernel hand over what it still
// buffers first, so a byte sent just before is never missed.
bool input_pending(const PtyProgram& program) {
  const int fd = ::open(program.terminal_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // If the terminal can't be reopened, input counts as pending, so no wait is reported too early.
  if (fd < 0) return true;
  pollfd p{fd, POLLIN, 0};
  const int ready = ::poll(&p, 1, 0);
  ::close(fd);
  return ready != 0 && (p.revents & POLLIN) != 0;
}

bool waits_for_input(const PtyProgram& program) {
  if (program.exited || program.pid <= 0) return false;
  // Both must hold: no unread byte is waiting, and the main thread is blocked without a time
  // limit.
  return !input_pending(program) && blocked_without_time_limit(program.pid);
}

bool wait_for_input_wait(PtyProgram& program, std::chrono::milliseconds timeout) {
  if (!wait_until(
          program, [&] { return program.exited || waits_for_input(program); }, timeout))
    return false;
  // Draws what arrived just before the wait, so screen checks see it.
  pump(program, std::chrono::milliseconds(0));
  return !program.exited;
}

// Returns a shell-style code: SIGTERM (15) gives 143, and -1 if the child has not ended by the
// timeout.
int wait_for_exit(PtyProgram& program, std::chrono::milliseconds timeout) {
  wait_until(
      program, [&] { return program.exited; }, timeout);
  if (!program.exited) return -1;
  // Output still buffered after the exit reaches the screen.
  pump(program, std::chrono::milliseconds(0));
  if (WIFEXITED(program.exit_status)) return WEXITSTATUS(program.exit_status);
  if (WIFSIGNALED(program.exit_status)) return 128 + WTERMSIG(program.exit_status);
  return -1;
}

void send(PtyProgram& program, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(program.master, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // An error other than EINTR, or a zero write, drops the rest of the bytes.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void draw_on_screen(PtyProgram& program, std::string_view bytes) {
  // Bytes go straight to the emulator, as if another process had written to the terminal.
  vterm_input_write(program.vt, bytes.data(), bytes.size());
}

void send_signal(PtyProgram& program, int signal) {
  if (program.pid > 0 && !program.exited) ::kill(program.pid, signal);
}

void resize(PtyProgram& program, int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The emulator is resized first, so the redraw the window change prompts lands at the new size.
  vterm_set_size(program.vt, rows, cols);
  ::ioctl(program.master, TIOCSWINSZ, &size);
}

std::string row_text(const PtyProgram& program, int row) {
  int rows = 0;
  int cols = 0;
  vterm_get_size(program.vt, &rows, &cols);
  std::vector<VTermScreenCell> cells(static_cast<std::size_t>(cols));
  for (int c = 0; c < cols; ++c)
    vterm_screen_get_cell(program.screen, VTermPos{row - 1, c}, &cells[static_cast<std::size_t>(c)]);
  return cells_text(cells.data(), cols);
}

std::string screen_text(const PtyProgram& program) {
  std::string text;
  for (int row = 1; row <= screen_rows(program); ++row) text += row_text(program, row) + "\n";
  return text;
}

CellView cell(const PtyProgram& program, int row, int col) {
  VTermScreenCell c{};
  vterm_screen_get_cell(program.screen, VTermPos{row - 1, col - 1}, &c);
  CellView view;
  view.text = cell_chars(c);
  view.fg = colour_index(c.fg, true);
  view.bg = colour_index(c.bg, false);
  view.bold = c.attrs.bold != 0;
  view.reverse = c.attrs.reverse != 0;
  return view;
}

Position cursor(const PtyProgram& program) {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(program.vt), &pos);
  // Converted to 1-based.
  return {pos.row + 1, pos.col + 1};
}

Position find_text(const PtyProgram& program, std::string_view text) {
  int rows = 0;
  int cols = 0;
  vterm_get_size(program.vt, &rows, &cols);
  for (int row = 1; row <= rows; ++row) {
    // The row's text with the column each byte stands in.
    std::string line;
    std::vector<int> columns;
    for (int col = 1; col <= cols; ++col) {
      // Trailing blanks are kept here, unlike row_text, so columns line up.
      const std::string chars = cell(program, row, col).text;
      line += chars;
      // Each byte records its cell: for "é x", é fills bytes 0 and 1 at column 1, so "x" at byte 3
      // maps to column 3.
      columns.insert(columns.end(), chars.size(), col);
    }
    const std::size_t at = line.find(text);
    if (at != std::string::npos) return {row, columns[at]};
  }
  return {};
}

int screen_rows(const PtyProgram& program) {
  int rows = 0;
  int cols = 0;
  vterm_get_size(program.vt, &rows, &cols);
  return rows;
}

termios current_modes(const PtyProgram& program) {
  termios modes{};
  ::tcgetattr(program.master, &modes);
  return modes;
}

int console_colour(int palette_index) {
  if (palette_index < 0 || palette_index > 15) return palette_index;
  // Swaps bits 0 and 2 of indices 0 to 15 and keeps the rest: 12 becomes 9, the tests' light_blue;
  // other values pass through unchanged.
  return (palette_index & 8) | ((palette_index & 1) << 2) | (palette_index & 2) | ((palette_index & 4) >> 2);
}

std::string mouse_press(int button, int row, int col) { return sgr_mouse(button_code(button), row, col, 'M'); }
std::string mouse_release(int button, int row, int col) { return sgr_mouse(button_code(button), row, col, 'm'); }
// Code 35 is the motion flag 32 plus 3, the code for no button.
std::string mouse_move(int row, int col) { return sgr_mouse(35, row, col, 'M'); }

}  // namespace pty_test
