# The launcher's rules, shared by ./trapwise in the repository and the installed trapwise:
# file names made absolute against the user's folder, then the user's data folder prepared
# from the shipped files and the program started there. Source it; it defines functions only.

# Sets the array `args` to the arguments as the program in the data folder needs them: the
# file names among them (FILE and DBFILE of export, import, compute and runs import, the --out
# picture of runs plot) made absolute against the current folder. Everything else, a vehicle
# named "#3" or "MY NOVA" included, is passed on as typed.
trapwise_launch_args() {
  local user_dir="$PWD"
  absolute() {
    if [ "$1" = "-" ] || [ "${1:0:1}" = "/" ]; then
      printf '%s' "$1"
    else
      printf '%s' "$user_dir/$1"
    fi
  }
  args=()
  [ "$#" -gt 0 ] || return 0
  # The arguments before the first that may name a file: the command (and its subcommand).
  local paths="none"
  case "$1" in
    export | import | compute) paths="positional" ;;
    runs)
      case "${2:-}" in
        import) paths="positional" ;;
        plot) paths="out" ;;
      esac
      ;;
  esac
  args+=("$1")
  shift
  if [ "$paths" != "none" ] && [ "${args[0]}" = "runs" ] && [ "$#" -gt 0 ]; then
    args+=("$1")
    shift
  fi
  local options_ended=0 after_out=0 a
  for a in "$@"; do
    if [ "$after_out" -eq 1 ]; then
      args+=("$(absolute "$a")")
      after_out=0
    elif [ "$options_ended" -eq 0 ] && [ "$a" = "--" ]; then
      options_ended=1
      args+=("$a")
    elif [ "$paths" = "out" ] && [ "$options_ended" -eq 0 ] && [ "$a" = "--out" ]; then
      after_out=1
      args+=("$a")
    elif [ "$paths" = "out" ] && [ "$options_ended" -eq 0 ] && [ "${a:0:6}" = "--out=" ]; then
      args+=("--out=$(absolute "${a:6}")")
    elif [ "$paths" = "positional" ] && { [ "$options_ended" -eq 1 ] || [ "${a:0:1}" != "-" ]; }; then
      args+=("$(absolute "$a")")
    else
      args+=("$a")
    fi
  done
}

# Prepares the user's data folder from the shipped files in folder $1 and starts the program
# $2 there with `args`. Never returns.
trapwise_start_in_data_folder() {
  local shipped="$1" program="$2"
  local data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/trapwise"
  local new_folder=0
  [ -d "$data_dir" ] || new_folder=1
  mkdir -p "$data_dir"
  # A missing database beside its backup is never replaced by the shipped one: the backup
  # holds the user's vehicles, and the first save would put the empty database in its place.
  found() { find "$data_dir" -maxdepth 1 -iname "$1" -print -quit; }
  if [ -z "$(found DODE007.DB)" ] && [ -n "$(found DODE007.DBK)" ]; then
    local backup
    backup="$(found DODE007.DBK)"
    echo "trapwise: the vehicle database $data_dir/DODE007.DB is missing, but its backup holds your vehicles; restore it with: cp \"$backup\" \"$data_dir/DODE007.DB\"" >&2
    exit 1
  fi
  # The shipped files are copied only where the folder has no file of that name in any case,
  # so the user's own database and settings are never replaced.
  local shipped_database=0 f name
  for f in "$shipped"/*; do
    [ -f "$f" ] || continue
    name="$(basename "$f")"
    if [ -z "$(find "$data_dir" -maxdepth 1 -iname "$name" -print -quit)" ]; then
      cp "$f" "$data_dir/$name"
      [ "$name" = DODE007.DB ] && shipped_database=1
    fi
  done

  # export and compute on a data folder made just now (a first run, or another HOME) work on
  # the shipped example vehicles and the built-in settings, not on the racer's own: say so. An
  # export given a database of its own (an argument that is no option) does not read the data
  # folder.
  if [ "$shipped_database" -eq 1 ] && [ "${#args[@]}" -gt 0 ]; then
    local own_database=0 a what
    if [ "${args[0]}" = export ]; then
      for a in "${args[@]:1}"; do
        [ "${a:0:1}" = "-" ] || own_database=1
      done
    fi
    if [ "${args[0]}" = compute ] || { [ "${args[0]}" = export ] && [ "$own_database" -eq 0 ]; }; then
      if [ "$new_folder" -eq 1 ]; then
        what="was just made"
      else
        what="had no vehicle database"
      fi
      echo "trapwise: note: the data folder $data_dir $what; it now holds the shipped database of the example vehicles and the shipped settings, and ${args[0]} works with those" >&2
    fi
  fi

  cd "$data_dir"
  exec "$program" ${args[@]+"${args[@]}"}
}
