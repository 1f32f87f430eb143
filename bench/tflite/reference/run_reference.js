// Times the reference TensorFlow Lite runtime (WebAssembly SIMD build with the XNNPACK
// delegate, npm @tensorflow/tfjs-tflite@0.0.1-alpha.10) on one model and input, one thread.
//
//   node run_reference.js MODEL INPUT.f32 [RUNS] [WARMUP]
//
// The package is looked up in $EKYC_TFJS_TFLITE_DIR, else in third_party/npm (install it with
// `npm install --prefix third_party/npm @tensorflow/tfjs-tflite@0.0.1-alpha.10`).
// Prints the best-scoring element of the last output and, on its last line, `median_ms <value>`.

const fs = require('fs');
const path = require('path');

const [modelPath, inputPath, runsArg, warmupArg] = process.argv.slice(2);
if (!modelPath || !inputPath) {
  console.error('usage: node run_reference.js MODEL INPUT.f32 [RUNS] [WARMUP]');
  process.exit(2);
}
const packageDir = process.env.EKYC_TFJS_TFLITE_DIR ||
    path.join(__dirname, '../../../third_party/npm/node_modules/@tensorflow/tfjs-tflite');
const wasmDir = path.join(packageDir, 'wasm') + path.sep;

(async () => {
  const factory = require(wasmDir + 'tflite_web_api_cc_simd.js');
  const module = await factory({
    locateFile: (file) => wasmDir + file,
    wasmBinary: fs.readFileSync(wasmDir + 'tflite_web_api_cc_simd.wasm'),
  });
  const bytes = fs.readFileSync(modelPath);
  const address = module._malloc(bytes.length);
  module.HEAPU8.set(bytes, address);
  const created = module.TFLiteWebModelRunner.CreateFromBufferAndOptions(
      address, bytes.length, {numThreads: 1, enableProfiling: false, maxProfilingBufferEntries: 1024});
  if (!created.ok()) throw new Error(created.errorMessage());
  const runner = created.value();

  const input = runner.GetInputs().get(0).data();
  const values = new Float32Array(fs.readFileSync(inputPath).buffer.slice(0));
  if (values.length !== input.length) throw new Error('input size does not fit the model');
  input.set(values);

  const runs = Number(runsArg || 500);
  const warmup = Number(warmupArg || 30);
  for (let i = 0; i < warmup; ++i) runner.Infer();
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    runner.Infer();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);

  const outputs = runner.GetOutputs();
  const last = outputs.get(outputs.size() - 1).data();
  let best = 0;
  for (let i = 1; i < last.length; ++i) if (last[i] > last[best]) best = i;
  console.log(`best_element ${best} ${last[best]}`);
  console.log(`min_ms ${times[0].toFixed(4)}`);
  console.log(`median_ms ${times[Math.floor(times.length / 2)].toFixed(4)}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
