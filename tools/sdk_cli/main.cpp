// sdk_cli: the on-device checks on a picture file (PNG or JPEG, taken as an upright image).
//
//   sdk_cli faces IMAGE                          face detector and post-processing, as JSON
//   sdk_cli face-check IMAGE [--platform ios|android]
//                                                the picture as one camera frame through the
//                                                face check; one JSON line per callback
//   sdk_cli card IMAGE --side front|back         the card verdict of the picture
//
// Every command takes --models DIR (default: the build's generated model folder).

#include "camera_pictures.h"

#include "ekyc_sdk/card_validation/card_validation.h"
#include "ekyc_sdk/face_validation/face_validation.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/sdk_log.h"
#include "ekyc_sdk/utils/task_queue.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>

using namespace ekyc::sdk;
using Json = nlohmann::ordered_json;

namespace {

// Printed on standard error for any malformed command line, unknown command or bad option value.
// Those cases exit with 2, while a check that fails at run time exits with 1.
constexpr const char* kUsage =
    "usage: sdk_cli faces IMAGE [--models DIR]\n"
    "       sdk_cli face-check IMAGE [--platform ios|android] [--models DIR]\n"
    "       sdk_cli card IMAGE --side front|back [--models DIR]\n";

// The first two words after the program name are the command and the image path. Each later
// "--name value" pair is stored under the name without its dashes, so "--side front" becomes
// options["side"] = "front".
struct Arguments {
    std::string command;
    std::string image;
    std::map<std::string, std::string> options;
};

// From argv[3] on, words must come in strict name/value pairs, so a stray word or a trailing flag
// rejects the whole line. For example, "card a.png --side" has argc 4, and i + 1 == argc gives
// nullopt. A repeated option keeps its last value.
std::optional<Arguments> parse(int argc, char** argv) {
    if (argc < 3) {
        return std::nullopt;
    }
    Arguments arguments{argv[1], argv[2], {}};
    for (int i = 3; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) {
            return std::nullopt;
        }
        arguments.options[argv[i] + 2] = argv[i + 1];
    }
    return arguments;
}

// Adapts std::string to the Qt loader. An unreadable file throws, and main's catch reports it as
// exit code 1.
RgbaImage loadPicture(const std::string& path) {
    return pictures::loadPicture(QString::fromStdString(path));
}

// Emits one object per detection with score, box and keypoints, keeping the landmark order. An
// empty vector gives [].
Json facesJson(const std::vector<Detection>& faces) {
    Json list = Json::array();
    for (const Detection& face : faces) {
        Json keypoints = Json::array();
        for (const Landmark& point : face.landmarks) {
            keypoints.push_back({{"x", point.x}, {"y", point.y}});
        }
        list.push_back({{"score", face.score},
                        {"box",
                         {{"xMin", face.xMin},
                          {"yMin", face.yMin},
                          {"width", face.width},
                          {"height", face.height}}},
                        {"keypoints", keypoints}});
    }
    return list;
}

// The platform is iOS only for the exact value "ios"; a missing option or any other value gives
// Android. Models come from --models, or else the compile-time EKYC_MODELS_DIR. The executor
// defaults to empty, as faces and card pass none.
SdkEnvironment environment(const Arguments& arguments, Executor executor = {}) {
    const auto models = arguments.options.find("models");
    const auto platform = arguments.options.find("platform");
    SdkEnvironment env;
    env.platform = platform != arguments.options.end() && platform->second == "ios"
                       ? Platform::ios
                       : Platform::android;
    env.assetReader = modelsDirectoryReader(
        models != arguments.options.end() ? models->second : std::string(EKYC_MODELS_DIR));
    env.uiExecutor = std::move(executor);
    return env;
}

// predict yields an empty optional when the detector is not loaded, which is reported with exit
// code 1. Otherwise the faces are printed as indented JSON.
int faces(const Arguments& arguments) {
    Detector detector(environment(arguments));
    const auto detections = detector.predict(loadPicture(arguments.image));
    if (!detections) {
        std::cerr << "the face detector is not loaded\n";
        return 1;
    }
    std::cout << facesJson(*detections).dump(2) << '\n';
    return 0;
}

// One frame through the face check: the detection verdict, then the liveness verdict if one
// is due (at most a few seconds later).
int faceCheck(const Arguments& arguments) {
    // Bad platform values are rejected here because environment would silently treat them as
    // Android.
    const auto platform = arguments.options.find("platform");
    if (platform != arguments.options.end() && platform->second != "ios" &&
        platform->second != "android") {
        std::cerr << kUsage;
        return 2;
    }
    const RgbaImage picture = loadPicture(arguments.image);
    TaskQueue ui;
    const SdkEnvironment env = environment(arguments, ui.executor());
    auto config = std::make_shared<SdkConfig>();
    // The screen and the mask rectangle are both set to the picture's full size.
    config->screenSize = {double(picture.width()), double(picture.height())};
    config->maskView = {0, 0, double(picture.width()), double(picture.height())};
    // A front camera; an Android sensor delivers its frames turned by its orientation.
    config->camera = {"front", CameraLensDirection::front,
                      env.platform == Platform::android ? 270 : 0};
    // Turning the upright picture back by the sensor orientation makes a frame as that sensor
    // would deliver it. On iOS the orientation is 0 and the picture stays as loaded.
    const RgbaImage sensorPicture =
        ImageUtils::rotateClockwise(picture, -config->camera.sensorOrientation);

    // These flags are written by the callbacks and read by the loops below. Liveness is awaited
    // only when the detection callback reported exactly one face.
    bool detected = false;
    bool judged = false;
    bool livenessDue = false;
    FaceValidation check(
        config,
        [&](const std::vector<Detection>& faces, const RgbaImage&, bool isValid,
            const std::string& name, const std::string& enMessage, double percent) {
            detected = true;
            livenessDue = faces.size() == 1;
            std::cout << Json{{"callback", "detection"},
                              {"isValid", isValid},
                              {"name", name},
                              {"enMessage", enMessage},
                              {"percent", percent},
                              {"faces", facesJson(faces)}}
                             .dump()
                      << std::endl;
        },
        [&](bool isValid, const std::string& name, const std::string& vnMessage) {
            judged = true;
            std::cout << Json{{"callback", "liveness"},
                              {"isValid", isValid},
                              {"name", name},
                              {"vnMessage", vnMessage}}
                             .dump()
                      << std::endl;
        },
        env);
    // Loading the models and starting the workers.
    for (int i = 0; i < 4; ++i) {
        if (!ui.runNext(std::chrono::seconds(10))) {
            std::cerr << "the face check did not start\n";
            return 1;
        }
    }
    // The frame is sent as yuv420 with no row padding and a chroma pixel stride of 1.
    check.runDetect(pictures::yuv420FromImage(sensorPicture));
    // UI tasks are run until the detection callback has fired. A 10 s gap with no task is a
    // failure.
    while (!detected) {
        if (!ui.runNext(std::chrono::seconds(10))) {
            std::cerr << "no detection verdict (is the face detector loaded?)\n";
            return 1;
        }
    }
    // Stops once the liveness verdict is printed, or after 5 s with no task. Missing that verdict
    // is not an error, so the exit code stays 0.
    while (livenessDue && !judged && ui.runNext(std::chrono::seconds(5))) {
    }
    // Runs whatever is still queued before ui and check go out of scope at return.
    ui.runPending();
    return 0;
}

int card(const Arguments& arguments) {
    const auto side = arguments.options.find("side");
    if (side == arguments.options.end() || (side->second != "front" && side->second != "back")) {
        std::cerr << kUsage;
        return 2;
    }
    // Each takePicture call prints the verdict name, its message, the validity and the image size
    // as indented JSON.
    struct Printer : CardValidationCallBack {
        void takePicture(const RgbaImage& image, CardValidationClass result,
                         bool isValid) override {
            std::cout << Json{{"result", toString(result)},
                              {"message", std::string(CardValidationClassExt::message(result))},
                              {"isValid", isValid},
                              {"width", image.width()},
                              {"height", image.height()}}
                             .dump(2)
                      << '\n';
        }
    } printer;
    auto config = std::make_shared<SdkConfig>();
    // Only "front" or "back" reach here, so this choice covers every accepted side.
    config->validationStep =
        side->second == "front" ? ValidationStep::CARDFRONT : ValidationStep::CARDBACK;
    CardValidation check(config, printer, environment(arguments));
    // Returns 0 whatever the verdict is. The verdict appears only in the Printer's JSON output, if
    // takePicture is called.
    check.detectImage(loadPicture(arguments.image));
    return 0;
}

} // namespace

// A failed parse gives usage and 2. Any std::exception from a command becomes exit code 1 with its
// message, and an unrecognised command falls through to usage and 2.
int main(int argc, char** argv) {
    const auto arguments = parse(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }
    // Console lines of the checks go to standard error, so standard output stays JSON.
    setLogSink([](const std::string& line) { std::cerr << line << '\n'; });
    try {
        if (arguments->command == "faces") {
            return faces(*arguments);
        }
        if (arguments->command == "face-check") {
            return faceCheck(*arguments);
        }
        if (arguments->command == "card") {
            return card(*arguments);
        }
    } catch (const std::exception& error) {
        std::cerr << "sdk_cli: " << error.what() << '\n';
        return 1;
    }
    std::cerr << kUsage;
    return 2;
}
