"""Writes tiny speech models, which the real libraries run, into the folder given.

A tone of 400 Hz is the word HELLO and the phoneme s; one of 2500 Hz is WORLD and z.
"""

import json
import sys
from pathlib import Path

import numpy as np
import onnx
from onnx import helper, numpy_helper
from onnx.helper import make_node as node

from manifest import write_manifest

FLOAT, INT = onnx.TensorProto.FLOAT, onnx.TensorProto.INT64
CLASSES = 392


def save(path, nodes, inputs, outputs, constants, **metadata):
    graph = helper.make_graph(
        nodes, path.stem,
        [helper.make_tensor_value_info(*tensor) for tensor in inputs],
        [helper.make_tensor_value_info(*tensor) for tensor in outputs],
        [numpy_helper.from_array(np.asarray(value), name) for name, value in constants.items()])
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)], ir_version=7)
    helper.set_model_props(model, metadata)
    onnx.save(model, str(path))


def write_encoder(path):
    """Says of every fourth frame whether it is silent, low or high."""
    bands = np.zeros((80, 3), np.float32)
    bands[11:17, 1] = bands[45:51, 2] = 1 / 6
    states = [("len", INT, [1, "N"]), ("avg", FLOAT, [1, "N", 2]), ("key", FLOAT, [1, 1, "N", 2]),
              ("val", FLOAT, [1, 1, "N", 1]), ("val2", FLOAT, [1, 1, "N", 1]),
              ("conv1", FLOAT, [1, "N", 2, 1]), ("conv2", FLOAT, [1, "N", 2, 1])]
    save(path,
         [node("Gather", ["x", "rows"], ["frames"], axis=1),
          node("MatMul", ["frames", "bands"], ["levels"]),
          node("Add", ["levels", "bias"], ["scores"]),
          node("Hardmax", ["scores"], ["encoder_out"], axis=-1),
          *(node("Identity", [name], ["new_" + name]) for name, *_ in states)],
         [("x", FLOAT, ["N", 39, 80]), *states],
         [("encoder_out", FLOAT, ["N", 8, 3]), *(("new_" + name, *rest) for name, *rest in states)],
         {"rows": np.arange(0, 32, 4), "bands": bands, "bias": np.float32([-2, 0, 0])},
         model_type="zipformer", encoder_dims="2", attention_dims="2", num_encoder_layers="1",
         cnn_module_kernels="2", left_context_len="1", T="39", decode_chunk_len="32")


def write_recogniser(folder):
    """The decoder only forbids repeating the last word."""
    folder.mkdir(parents=True, exist_ok=True)
    write_encoder(folder / "encoder.onnx")
    encoded, decoded = ("encoder_out", FLOAT, ["N", 3]), ("decoder_out", FLOAT, ["N", 3])
    save(folder / "decoder.onnx",
         [node("Gather", ["y", "last"], ["word"], axis=1),
          node("Gather", ["penalties", "word"], ["decoder_out"])],
         [("y", INT, ["N", 2])], [decoded],
         {"last": np.int64(1), "penalties": np.float32(np.diag([0, -20, -20]))},
         vocab_size="3", context_size="2")
    save(folder / "joiner.onnx",
         [node("Mul", ["encoder_out", "gain"], ["heard"]),
          node("Add", ["heard", "decoder_out"], ["scores"]),
          node("Add", ["scores", "bias"], ["logit"])],
         [encoded, decoded], [("logit", FLOAT, ["N", 3])],
         {"gain": np.float32(10), "bias": np.float32([1, 0, 0])})
    (folder / "tokens.txt").write_text("<blk> 0\n▁HELLO 1\n▁WORLD 2\n", "utf-8")


def write_phoneme_model(folder):
    """Each tone's power in frames of 20 ms is its phoneme's logit."""
    times = np.arange(400) / 16000
    filters = np.float32([[wave(2 * np.pi * hertz * times) / 200]
                          for hertz in (400, 2500) for wave in (np.sin, np.cos)])
    weights = np.zeros((4, CLASSES), np.float32)
    weights[:2, 1] = weights[2:, 2] = 16
    save(folder / "wav2vec2_int8.onnx",
         [node("Unsqueeze", ["input_values", "axis"], ["signal"]),
          node("Conv", ["signal", "filters"], ["waves"], strides=[320]),
          node("Mul", ["waves", "waves"], ["power"]),
          node("Transpose", ["power"], ["frames"], perm=[0, 2, 1]),
          node("MatMul", ["frames", "weights"], ["scores"]),
          node("Add", ["scores", "blank"], ["logits"])],
         [("input_values", FLOAT, [1, "N"])], [("logits", FLOAT, [1, "T", CLASSES])],
         {"axis": np.int64([1]), "filters": filters, "weights": weights,
          "blank": np.float32([8] + [0] * (CLASSES - 1))},
         padding="x" * 200_000)  # longer than the fingerprint's three windows
    symbols = ["<pad>", "s", "z", "iː", "ɐ"]
    symbols += [f"<{unused}>" for unused in range(len(symbols), CLASSES)]
    (folder / "vocab.json").write_text(json.dumps(dict(zip(symbols, range(CLASSES)))))
    (folder / "lexicon.tsv").write_text("hello\t1\nworld\t2\nthe\t2\n")
    write_manifest(folder)


write_recogniser(Path(sys.argv[1]) / "asr")
write_phoneme_model(Path(sys.argv[1]))
