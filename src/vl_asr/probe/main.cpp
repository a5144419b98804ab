// usage: vl_asr_probe ENCODER DECODER JOINER TOKENS TYPE
// Loads a speech model and runs it once. A faulty model ends this process instead of the player.
#include "vl_asr/sherpa/online_recognizer.h"
#include "vl_async/worker.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
try {
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QStringList arguments = QCoreApplication::arguments();
    vl::OnlineRecognizer recognizer({
        .encoder = arguments.value(1),
        .decoder = arguments.value(2),
        .joiner = arguments.value(3),
        .tokens = arguments.value(4),
        .modelType = arguments.value(5),
    });
    recognizer.restart();
    recognizer.finish();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
