# bash completion for orvandel-cli                              -*- shell-script -*-
# Verbs, their options, and history files (*.dat) and folders for the file operands.
# Self-contained: it needs nothing from the bash-completion package.

_orvandel_cli_files() {
  # Folders too, so that the user can walk to a file; -o filenames adds their slash.
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY+=($(compgen -d -- "$1") $(compgen -f -X '!*.[dD][aA][tT]' -- "$1"))
}

_orvandel_cli_folders() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY+=($(compgen -d -- "$1"))
}

_orvandel_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
  local verbs='extract concat info split export repair summary help'
  COMPREPLY=()

  if [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -W "$verbs --help --version" -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
    help)
      [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W "extract concat info split export repair summary" -- "$cur"))
      return
      ;;
    info) options='--json -q --quiet --gaps --plot -f --force --utc-offset -h --help' ;;
    extract) options='-f --force -q --quiet --dry-run --json --utc-offset -y --year -o --output -h --help' ;;
    split) options='-f --force -q --quiet --dry-run --json --utc-offset -o --output-dir -h --help' ;;
    concat) options='-f --force -q --quiet --dry-run --json -o --output --plot -h --help' ;;
    export)
      options='-f --force -q --quiet --json --format --units -y --year --from --to --utc-offset --pressure-offset'
      options+=' --weewx-config -o --output -h --help'
      ;;
    summary)
      options='--by --format --json -q --quiet --units -y --year --from --to --utc-offset --pressure-offset -h --help'
      ;;
    repair)
      options='-f --force -q --quiet --dry-run --json --utc-offset --drop-before --drop-after --shift --drop-no-data --drop-strays -o --output -h --help'
      ;;
    *) return ;;
  esac

  # The value of an option that takes one, also as "--option=value" (bash splits at the "=").
  local option=$previous
  if [[ $previous == = && $COMP_CWORD -ge 3 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
  else
    [[ $cur == = ]] && cur=
  fi
  case $option in
    -y | --year | --utc-offset | --from | --to | --pressure-offset | --drop-before | --drop-after | --shift) return ;;
    --format)
      if [[ $command == summary ]]; then
        COMPREPLY=($(compgen -W 'text csv jsonl' -- "$cur"))
      else
        COMPREPLY=($(compgen -W 'csv jsonl' -- "$cur"))
      fi
      return
      ;;
    --by)
      COMPREPLY=($(compgen -W 'day month year' -- "$cur"))
      return
      ;;
    --units)
      COMPREPLY=($(compgen -W 'metric us' -- "$cur"))
      return
      ;;
    --weewx-config)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --gaps)
      COMPREPLY=($(compgen -W 'all 5 10' -- "$cur"))
      return
      ;;
    --plot)
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY+=($(compgen -d -- "$cur") $(compgen -f -X '!*.[sS][vV][gG]' -- "$cur"))
      return
      ;;
    -o | --output | --output-dir)
      if [[ $command == export ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
      elif [[ $command == split ]]; then _orvandel_cli_folders "$cur"; else _orvandel_cli_files "$cur"; fi
      return
      ;;
  esac

  # After "--" every word is a file.
  local i
  for ((i = 2; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _orvandel_cli_files "$cur"
      return
    fi
  done

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    _orvandel_cli_files "$cur"
  fi
}

complete -F _orvandel_cli orvandel-cli
