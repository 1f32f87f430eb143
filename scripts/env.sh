# Environment for headless runs: offscreen platform, software Qt Quick renderer,
# ffmpeg media backend, and WebEngine without its sandbox (CI runs as root).
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QT_QUICK_BACKEND=software
export QT_MEDIA_BACKEND=ffmpeg
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
