# Entry points: `make` builds build/quorin.gau, `make test` runs every test, `make demo` runs the
# main job, `make window` opens the panel window, `make bench` and `make fuzz` measure and fuzz
# it. Each first installs what is missing (tools/setup.sh). A build folder is configured until
# CMake has written its Makefile, so a configure that failed (say, before the cross compiler was
# installed) is run again by the next make. Configuring waits for set-up, also under make -j.
BUILD := build
NATIVE := build/native
I386 := build/i386
SANITIZE := build/sanitize
JOBS := $(shell nproc)
# CMake's builds run make beneath this one: no "Entering directory" line for each.
MAKEFLAGS += --no-print-directory

.PHONY: all setup module native i386 sanitize test test-windows mutants demo window bench fuzz fuzz-merge dist clean

all: setup module

setup:
	@bash tools/setup.sh

$(BUILD)/Makefile: | setup
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE="$(CURDIR)/cmake/mingw-i686.cmake"

$(NATIVE)/Makefile: | setup
	cmake -S . -B $(NATIVE)

$(I386)/Makefile: | setup
	cmake -S . -B $(I386) -DCMAKE_TOOLCHAIN_FILE="$(CURDIR)/cmake/linux-i386.cmake" -DQUORIN_CROSS_BUILD="$(abspath $(BUILD))"

$(SANITIZE)/Makefile: | setup
	cmake -S . -B $(SANITIZE) -DQUORIN_SANITIZE=ON

module: $(BUILD)/Makefile
	cmake --build $(BUILD) -j$(JOBS)

native: $(NATIVE)/Makefile
	cmake --build $(NATIVE) -j$(JOBS)

# The module's sources with its own x87 code generation, as a 32-bit Linux test program: it runs
# everywhere, through qemu-user where the kernel refuses 32-bit programs.
i386: $(I386)/Makefile
	@grep -qxF 'QUORIN_CROSS_BUILD:PATH=$(abspath $(BUILD))' $(I386)/CMakeCache.txt || cmake -S . -B $(I386) -DQUORIN_CROSS_BUILD="$(abspath $(BUILD))"
	cmake --build $(I386) -j$(JOBS)

# The native tests (and the fuzz corpora) with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: $(SANITIZE)/Makefile
	cmake --build $(SANITIZE) -j$(JOBS)

# The Windows tier runs under Wine; where the kernel refuses 32-bit programs, in a qemu-system
# guest with a real kernel (tools/run-cross-tests.sh; the guest is made once per machine, and each
# run boots it). QUORIN_WINDOWS_TIER=qemu-user runs it through qemu-user instead. How long each
# tier takes: tests/README.md, Measured times.
test: setup module native i386 sanitize
	ctest --test-dir $(NATIVE) --output-on-failure
	ctest --test-dir $(SANITIZE) --output-on-failure
	ctest --test-dir $(I386) --output-on-failure
	bash tools/run-cross-tests.sh $(BUILD)
	python3 tests/planted_faults/run_planted_faults.py --build $(BUILD) --jobs $(JOBS)

# The planted-fault table alone: each row a small fault in a scratch copy, and the test that must
# catch it (tests/planted_faults/faults.toml).
mutants: setup module
	python3 tests/planted_faults/run_planted_faults.py --build $(BUILD) --jobs $(JOBS)

# The Windows tier alone.
test-windows: setup module
	bash tools/run-cross-tests.sh $(BUILD) --windows-only

# A short flight: its readouts at once through the tests' own loader, then through the panel host
# under Wine, frames written to build/demo-frames. Only what the demo runs is built, a line a
# stage, the builds' output in build/demo.log (its end shown if a stage fails).
DEMO_LOG := $(BUILD)/demo.log
STAGE := bash tools/quiet_stage.sh $(DEMO_LOG)
demo: setup
	@rm -f $(DEMO_LOG)
	@[ -f $(BUILD)/Makefile ] && [ -f $(I386)/Makefile ] || $(STAGE) "configuring the Windows and 32-bit Linux builds" \
		$(MAKE) -o setup $(BUILD)/Makefile $(I386)/Makefile
	@$(STAGE) "building quorin.gau, panelhost.exe and the loaded demo" sh -c \
		'cmake --build $(BUILD) --target quorin panelhost -j$(JOBS) && cmake --build $(I386) --target loaded_demo -j$(JOBS)'
	@bash tools/show_module.sh $(BUILD)/quorin.gau
	@bash tools/setup.sh --emulate-i386
	@bash panelhost/demo.sh $(BUILD) $(BUILD)/demo-frames $(I386)/loaded_demo

# The panel window, on this desktop's display (under Wine, emulated where the kernel needs it):
# only the gauge and the panel host are built.
window: setup $(BUILD)/Makefile
	cmake --build $(BUILD) --target quorin panelhost -j$(JOBS)
	bash tools/setup.sh --emulate-i386
	tools/wine-run.sh $(BUILD)/panelhost.exe $(BUILD)/quorin.gau --window

# Only what tools/bench.sh runs: the gauge with and without its symbols, and the 32-bit counting
# driver (bench.sh builds the native timings itself, and the DLL's where Wine runs natively).
bench: setup $(BUILD)/Makefile $(I386)/Makefile
	cmake --build $(BUILD) --target quorin quorin-symbols -j$(JOBS)
	cmake --build $(I386) --target quorin_instruction_count -j$(JOBS)
	bash tools/bench.sh

# A bounded libFuzzer campaign of both fuzz targets (FUZZ_SECONDS each, 60 unless set), and the
# merge of what it found into the committed corpora.
fuzz: setup
	bash tools/setup.sh --fuzz
	bash tools/fuzz.sh

fuzz-merge: setup
	bash tools/setup.sh --fuzz
	bash tools/fuzz.sh --merge

# The package a pilot installs from: build/dist/quorin-<version>.zip.
dist: setup module
	cmake --build $(BUILD) --target dist

clean:
	rm -rf $(BUILD)
