# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for atelion-sim. The options are read from the program's own --help text, so a
# new option completes without a change here.

_atelion_sim()
{
    local cur prev sim
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    sim=${COMP_WORDS[0]}
    COMPREPLY=()

    case $prev in
        --port)
            COMPREPLY=($(compgen -W "COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8" -- "$cur"))
            local devices
            devices=$(compgen -G "/dev/tty[SAU]*"; compgen -G "/dev/serial/by-id/*")
            [[ $cur == /* ]] && COMPREPLY+=($(compgen -W "$devices" -- "$cur"))
            return
            ;;
        --lang)
            COMPREPLY=($(compgen -W "zh en" -- "$cur"))
            return
            ;;
        --snapshot)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"; compgen -f -X '!*.png' -- "$cur"))
            return
            ;;
        --set | --page | --run | --scale)
            # A value of the user's own: nothing to offer.
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        options=$("$sim" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    # The download image to run, and folders on the way to it.
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"; compgen -f -X '!*.bin' -- "$cur"))
}

complete -F _atelion_sim atelion-sim
