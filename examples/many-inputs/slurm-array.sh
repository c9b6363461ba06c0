#!/bin/sh
# One Runwright run per input on a Slurm cluster: each task of a job array takes the N-th line of
# a list of inputs (N is the task's number) and runs the preset over that one file. Runwright
# needs no window and writes nothing beside itself here: each run keeps its script in a private
# folder below the node's temporary folder, so any number of tasks may share the program and the
# preset on a shared folder.
#
#   ls /shared/photos/*.png > /shared/inputs.txt
#   sbatch --array=1-$(wc -l < /shared/inputs.txt) slurm-array.sh /shared/p.rwp /shared/inputs.txt
#
# Add "%8" after the range (--array=1-50%8) to run at most eight tasks at a time. RUNWRIGHT names
# the program when it is not on the PATH of the nodes.
#SBATCH --job-name=runwright
#SBATCH --output=runwright-%A_%a.out
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1

set -eu

if [ $# -ne 2 ]; then
    echo "usage: sbatch --array=1-N $0 PRESET.rwp INPUT_LIST" >&2
    exit 2
fi
preset=$1
list=$2
task=${SLURM_ARRAY_TASK_ID:?"run this script as a job array: sbatch --array=1-N"}

# The N-th line of the list, exactly as written (names with blanks included).
input=$(sed -n "${task}{p;q;}" "$list")
if [ -z "$input" ]; then
    echo "$list has no line $task" >&2
    exit 1
fi

exec "${RUNWRIGHT:-Runwright}" --run "$preset" --input "$input"
