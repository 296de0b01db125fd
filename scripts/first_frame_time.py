#!/usr/bin/env python3
"""Times how soon a scene shows in the game's window, over repeated runs: from the launch of the
process, and from the scene's load being asked, to its first frame on screen (the game logs
"First frame of SCENE shown N ms after its load was asked (at T s on the monotonic clock)").
Prints the median, the smallest and the largest of each.

usage: first_frame_time.py [--runs N] [--scene NAME] -- COMMAND...
  e.g. xvfb-run -a scripts/first_frame_time.py --runs 15 -- \\
         build/app/game/zarvello --set log.sceneTimes=true --scene GameScene --song 10 --seconds 1.5
"""
import re
import statistics
import subprocess
import sys
import time

LINE = re.compile(r"First frame of (\S+) shown ([\d.]+) ms after its load was asked "
                  r"\(at ([\d.]+) s on the monotonic clock\)")


def main(args):
    runs, scene = 10, "GameScene"
    if "--" not in args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    split = args.index("--")
    options, command = args[:split], args[split + 1:]
    i = 0
    while i < len(options):
        if options[i] == "--runs" and i + 1 < len(options):
            runs, i = int(options[i + 1]), i + 2
        elif options[i] == "--scene" and i + 1 < len(options):
            scene, i = options[i + 1], i + 2
        else:
            print(f"unknown option {options[i]}", file=sys.stderr)
            return 2
    if not command or runs < 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    from_launch, from_asked = [], []
    for _ in range(runs):
        launched = time.monotonic()
        run = subprocess.run(command, capture_output=True, text=True, timeout=120)
        shown = [m for m in LINE.finditer(run.stderr + run.stdout) if m.group(1) == scene]
        if not shown:
            print(f"no first frame of {scene} logged (exit {run.returncode}):\n{run.stderr[-2000:]}",
                  file=sys.stderr)
            return 1
        from_asked.append(float(shown[0].group(2)))
        from_launch.append((float(shown[0].group(3)) - launched) * 1000)
    for name, values in (("from launch", from_launch), ("from the load being asked", from_asked)):
        print(f"{scene} first frame {name}: median {statistics.median(values):.1f} ms "
              f"(smallest {min(values):.1f}, largest {max(values):.1f}, {runs} runs)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
