/*
 * Runs one WebKit print operation per request and answers each request once. print() ties a
 * PrintJob to the operation, sets paper and margins, then either shows the dialog or, with a test
 * folder, prints straight to a PDF file. From there the "failed" and "finished" signals carry the
 * outcome back through the job, except for a cancelled dialog, which print() answers itself.
 * Whoever ends the print also drops the reference that keeps operation and job alive.
 */
#include "gtk/page_printer.h"

#include <exception>
#include <utility>

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

// One print under way. The operation owns it (object data), and it holds a reference on the
// operation until the operation has finished, so it lives exactly as long as the print.
struct PrintJob {
    PagePrinter::Done done;
    // WebKit emits "finished" after "failed" as well, so the first answer has to win; otherwise an
    // error would be followed by {"printed": true}.
    bool answered = false;

    void answer(BridgeReply reply) noexcept {
        if (answered) return;
        // Set before the call, so an answer that leads back here, or throws, is not given a second
        // time.
        answered = true;
        try {
            done(std::move(reply));
        } catch (const std::exception& e) {
            g_warning("answering a print request failed: %s", e.what());
        } catch (...) {
            g_warning("answering a print request failed");
        }
    }
};

constexpr const char* kJobKey = "kawira-print-job";

// Called by GObject when the operation drops its data, so nothing else may delete the job.
void deleteJob(gpointer job) {
    delete static_cast<PrintJob*>(job);
}

// Leaves the reference alone, as onPrintFinished() still follows and releases it. The error
// belongs to the emitter and is only read.
void onPrintFailed(GObject*, GError* error, gpointer job) {
    static_cast<PrintJob*>(job)->answer({false, {}, error && error->message ? error->message : "printing failed"});
}

void onPrintFinished(GObject* operation, gpointer job) {
    static_cast<PrintJob*>(job)->answer({true, {{"printed", true}}, {}});
    // The reference taken when the print started; the signal's emission holds its own.
    g_object_unref(operation);
}

GObjectPtr<GtkPageSetup> pageSetupFor(const PrintPaper& paper) {
    GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
    // A4 goes by GTK's standard name, other sizes as a custom paper in millimetres: a 100 by 50
    // label becomes a custom size 100 wide and 50 high.
    GtkPaperSize* size = isA4(paper) ? gtk_paper_size_new(GTK_PAPER_NAME_A4)
                                     : gtk_paper_size_new_custom("kawira-paper", "Kertas Label", paper.widthMm,
                                                                 paper.heightMm, GTK_UNIT_MM);
    // Portrait uses width and height as given, so a paper wider than it is high is not turned.
    gtk_page_setup_set_orientation(setup.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_paper_size(setup.get(), size);
    // The page setup keeps its own copy of the size, so ours is freed here.
    gtk_paper_size_free(size);
    gtk_page_setup_set_top_margin(setup.get(), paper.topMm, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(setup.get(), paper.rightMm, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(setup.get(), paper.bottomMm, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(setup.get(), paper.leftMm, GTK_UNIT_MM);
    return setup;
}

}  // namespace

PagePrinter::PagePrinter(const WebKitApi& webkit, GtkWidget* window, GtkWidget* webView,
                         std::optional<std::string> testOutputDir)
    : webkit_(webkit), window_(window), webView_(webView), testOutputDir_(std::move(testOutputDir)) {
    g_signal_connect(window_, "destroy", G_CALLBACK(&PagePrinter::onWindowDestroyed), this);
}

PagePrinter::~PagePrinter() {
    if (window_ != nullptr) g_signal_handlers_disconnect_by_data(window_, this);
}

void PagePrinter::onWindowDestroyed(GtkWidget*, gpointer self) {
    auto* printer = static_cast<PagePrinter*>(self);
    // Must happen while window_ is still set, since the destructor disconnects only from a
    // non-null window.
    g_signal_handlers_disconnect_by_data(printer->window_, printer);
    printer->window_ = nullptr;
    printer->webView_ = nullptr;
}

void PagePrinter::print(const PrintPaper& paper, Done done) {
    if (webView_ == nullptr) {
        done({false, {}, "the window is gone"});
        return;
    }
    // Our reference: given up when the print has finished (or was cancelled).
    WebKitPrintOperation* operation = webkit_.webkit_print_operation_new(reinterpret_cast<WebKitWebView*>(webView_));
    auto* job = new PrintJob{std::move(done)};
    // From here the operation owns the job, and the raw pointer given to the handlers below stays
    // valid as long as the operation does.
    g_object_set_data_full(G_OBJECT(operation), kJobKey, job, &deleteJob);
    g_signal_connect(operation, "failed", G_CALLBACK(&onPrintFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(&onPrintFinished), job);

    const GObjectPtr<GtkPageSetup> setup = pageSetupFor(paper);
    webkit_.webkit_print_operation_set_page_setup(operation, setup.get());
    GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
    if (testOutputDir_) {
        // Incremented before use, so the first file is print-1.pdf and the second print-2.pdf.
        const std::string name = "print-" + std::to_string(++testPrints_) + ".pdf";
        const GCharPtr path(g_build_filename(testOutputDir_->c_str(), name.c_str(), nullptr));
        // g_filename_to_uri() accepts absolute paths only, so the test folder must be given as
        // one.
        const GCharPtr uri(g_filename_to_uri(path.get(), nullptr, nullptr));
        gtk_print_settings_set_printer(settings.get(), "Print to File");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
        webkit_.webkit_print_operation_set_print_settings(operation, settings.get());
        // Returns without waiting; the signal handlers answer and release the operation.
        webkit_.webkit_print_operation_print(operation);
        return;
    }
    webkit_.webkit_print_operation_set_print_settings(operation, settings.get());
    // Blocks until the dialog is closed. If the operator chose to print, WebKit starts the print
    // itself and the signals take over, so neither job nor operation may be touched after that
    // response.
    const auto response = webkit_.webkit_print_operation_run_dialog(operation, GTK_WINDOW(window_));
    if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        // No print starts after a cancel, so no "finished" will come to answer or clean up. A
        // cancel counts as success with nothing printed, and the answer must precede the unref,
        // which can delete the job.
        job->answer({true, {{"printed", false}}, {}});
        g_object_unref(operation);
    }
}

}  // namespace kawira
