#include "app/run.h"

#include "assets/embedded_assets.h"
#include "game_mode/game_mode_state.h"
#include "game_mode/idle_trim_watch.h"
#include "config/app_config.h"
#include "shell/app_scheme.h"
#include "bridge/command_table.h"
#include "shell/desktop_shell.h"
#include "shell/single_instance.h"
#include "shell/web_profile.h"
#include "integration/deep_link.h"
#include "base/fatal_stop.h"
#include "app/rendering_path.h"
#include "bridge/native_events.h"
#include "app/setup.h"
#include "app/site_isolation.h"
#include "shell/orderly_quit.h"
#include "shell/tray.h"
#include "platform/allocator_tuning.h"
#include "platform/paths.h"
#include "platform/stack_thread.h"
#include "platform/termination.h"
#include "ptt/ptt_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tomiza::host {
namespace {

constexpr std::size_t config_thread_stack_bytes = 8 * 1024 * 1024;
constexpr const char* config_thread_name = "gen-app-context";
constexpr int config_failure_exit_code = 101;
// How long a start waits for the running instance to take its request (it may be starting itself).
constexpr std::chrono::milliseconds hand_off_wait{5000};
constexpr int no_answer_exit_code = 1;

QtMessageHandler framework_message_handler = nullptr;

// A fatal error of the framework (no display, a plugin that cannot load) is a failure to build or
// run the application.
void stop_on_framework_fatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) fatal_stop(std::string(run_failure_message) + ": " + message.toStdString());
    if (framework_message_handler) framework_message_handler(type, context, message);
}

// What Qt draws itself (the file chooser, the standard buttons of message boxes, their tooltips)
// speaks the interface's language; without the catalogue installed it stays in English. So does
// what the web engine says itself, whatever the system's language: the messages of the page's own
// form checks ("Lütfen bu alanı doldurun."), which the engine takes from the default locale when it
// starts, and which a screen reader would otherwise read in English inside a Turkish page.
void speak_turkish(QTranslator& qt_words) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    if (qt_words.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_words);
    }
}

// Builds the configuration on its own thread and waits for it. A failure inside stops the
// process at once; a thread that ends without a configuration ends it with code 101.
AppContext build_configuration() {
    std::optional<AppContext> context;
    const auto started = platform::run_on_thread_with_stack(config_thread_stack_bytes, config_thread_name, [&context] {
        try {
            auto built = build_app_context(assets::embedded_asset_provider());
            if (!built) fatal_stop("the generated configuration failed during creation: " + built.error());
            context = std::move(built.value());
        } catch (const std::exception& error) {
            fatal_stop(std::string("the generated configuration failed during creation: ") + error.what());
        }
    });
    if (!started) fatal_stop("unable to create thread with 8MiB stack: " + started.error());
    if (!context) {
        std::fputs("the generated configuration failed during creation\n", stderr);
        std::fflush(stderr);
        std::exit(config_failure_exit_code);
    }
    return std::move(*context);
}

// The application object as the termination thread may see it: null before it exists (nothing is
// lost by ending at once then) and after the event loop ended (the process is about to end).
std::mutex running_application_mutex;
QCoreApplication* running_application = nullptr;
bool application_finished = false;
// Touched only on the GUI thread: set while the event loop runs.
OrderlyQuit* running_quit = nullptr;

// A request of the system to end (logout, shutdown, Ctrl-C) ends the application like the tray's
// quit item: the page leaves its rooms, and browser storage is written out before the process goes.
void end_on_termination_request() {
    platform::watch_termination_requests([] {
        const std::lock_guard lock(running_application_mutex);
        if (running_application != nullptr) {
            QMetaObject::invokeMethod(
                running_application,
                [] {
                    if (running_quit != nullptr) running_quit->request(0); else QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        } else if (!application_finished) {
            std::_Exit(0);
        }
    });
}

// Makes the application visible to the termination thread for exactly its lifetime.
class RunningApplication {
public:
    explicit RunningApplication(QCoreApplication* application) {
        const std::lock_guard lock(running_application_mutex);
        running_application = application;
    }
    ~RunningApplication() {
        const std::lock_guard lock(running_application_mutex);
        running_application = nullptr;
        application_finished = true;
    }
    RunningApplication(const RunningApplication&) = delete;
    RunningApplication& operator=(const RunningApplication&) = delete;
};

int run_application(int argc, char** argv) {
    // Before anything allocates much or starts a thread or a process, which inherit the settings.
    platform::tune_allocator();
    // Decided next, while no other thread exists: the choice may start a probing process.
    prepare_rendering_path();
    isolate_sites();
    apply_engine_process_layout();
    use_engine_helper(platform::executable_path());
    end_on_termination_request();
    // The five shared cells, in their fixed order: game mode, minimize to tray, then push-to-talk's
    // enabled, key code and pressed.
    const auto game_mode = game_mode::GameModeState::create();
    const auto ptt = ptt::PttController::create();
    const auto events = NativeEventHub::create();
    CommandContext commands{game_mode, ptt, events->sender(), std::vector<std::string>(argv, argv + argc)};

    const AppContext context = build_configuration();

    framework_message_handler = qInstallMessageHandler(stop_on_framework_fatal);
    register_app_scheme();
    QApplication application(argc, argv);
    const RunningApplication running(&application);
    QTranslator qt_words;
    speak_turkish(qt_words);
    QApplication::setApplicationName(QString::fromStdString(context.config.product_name));
    QApplication::setApplicationVersion(QString::fromStdString(context.config.version));
    if (context.default_window_icon) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*context.default_window_icon)));

    // A start on a data folder that an instance already runs on hands its link (or a request to
    // show the window) to that instance and ends: the web engine cannot share one profile.
    std::unique_ptr<InstanceChannel> instance;
    if (const auto folder = web_data_folder(context.config.identifier)) {
        if (const auto address = instance_address(*folder)) {
            auto claim = claim_instance(*address, get_launch_deep_link(commands.launch_arguments), hand_off_wait);
            if (claim.role == InstanceClaim::Role::HandedOff) return 0;
            if (claim.role == InstanceClaim::Role::NoAnswer) {
                std::fputs("Tomiza already runs on this data folder and did not answer\n", stderr);
                return no_answer_exit_code;
            }
            instance = std::move(claim.channel);
        }
    }

    OrderlyQuit quit(events->sender());
    running_quit = &quit;
    commands.ready_to_quit = [&quit] { quit.page_ready(); };
    DesktopShell shell(
        context,
        [&commands](const std::string& command, const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond) {
            return handle_invoke(command_table(), commands, command, args, respond);
        },
        [game_mode, &quit](QWidget* window) {
            if (handle_close_request(game_mode, window)) return true;
            // Closed for good: the window goes at once, the application once the page has left its rooms.
            if (window != nullptr) window->hide();
            quit.request(0);
            return true;
        },
        events);
    shell.open_main_window();
    if (instance) {
        instance->set_handler([&shell, &commands, &events](const std::optional<std::string>& handed) {
            bring_to_front(shell.main_window());
            // Checked exactly as a link on the command line is; it then stands in for that link,
            // so a page that is still starting finds it when an account signs in.
            if (!handed) return;
            const std::string program = commands.launch_arguments.empty() ? std::string() : commands.launch_arguments.front();
            const std::vector<std::string> handed_line{program, *handed};
            const auto link = get_launch_deep_link(handed_line);
            if (!link) return;
            commands.launch_arguments = handed_line;
            events->send(deep_link_event, *link);
        });
    }
    const game_mode::IdleTrimWatch idle_trim;

    // The setup hook runs once the event loop has started, after the main window exists. The tray
    // it builds is declared after the shell, so it ends first, and both end before the application.
    std::unique_ptr<TrayIcon> tray;
    QTimer::singleShot(0, &shell, [&shell, &game_mode, &ptt, &events, &tray, &quit] {
        tray = setup_application(SetupContext{game_mode, ptt, shell.main_window(), events->sender(), [&quit] { quit.request(0); }});
    });
    const int exit_code = QApplication::exec();
    running_quit = nullptr;
    return exit_code;
}

}  // namespace

void run(int argc, char** argv) {
    const int exit_code = run_application(argc, argv);
    // The shell and the application are gone (browser storage is flushed); the background threads
    // never end, so the process leaves without running static destructors under their feet.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

}  // namespace tomiza::host
